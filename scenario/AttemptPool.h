#pragma once
// Plays many independent headless attempts, each in a fresh game of its own, on
// worker threads. Every world the engine and the game keep is per thread, so
// attempts on different workers never see each other, and an attempt plays the
// same whichever worker runs it and whatever ran before: the results do not
// depend on the number of workers. One worker plays on the calling thread and
// starts no thread at all (the browser build has none).
//
//   std::vector<scenario::AttemptJob> jobs = {{1, *StrokeShapes::Get("circle")}};
//   auto results = scenario::AttemptPool::Run(jobs, AttemptPool::DefaultWorkers(), nullptr);
#include <cstddef>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Screen.h"
#include "scenario/AttemptRunner.h"

namespace scenario {

struct AttemptJob {
    int stage = 1;
    std::vector<glm::vec2> stroke; ///< normalised drawing-area coordinates
    /// When set, the job opens this share code as a link does instead of drawing
    /// (`stage` and `stroke` are then not used).
    std::string code;
    /// The screen the attempt is played on, in pixels.
    glm::ivec2 screen{engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT};
};

class AttemptPool {
public:
    /// One worker per CPU the process may run on (its affinity mask; at least one);
    /// one where there are no threads.
    static int DefaultWorkers();

    /// Plays every job; result i belongs to job i. `progress(done, total)` is called on
    /// the calling thread after each finished attempt (may be empty). A job whose game
    /// could not be set up gets reason "error".
    static std::vector<AttemptResult> Run(const std::vector<AttemptJob>& jobs, int workers,
                                          const std::function<void(size_t done, size_t total)>& progress);

    /// One job in a fresh headless game on this thread.
    static AttemptResult PlayOne(const AttemptJob& job);
};

} // namespace scenario
