#pragma once
// Plays one headless attempt the way a player would: the bot presses inside the
// drawing area, moves the pointer along a stroke one sample per frame and
// releases, all through the input queue; then the attempt runs to its end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Application;
}
class DrawView;
class GameView;
struct PlayedStroke;

namespace scenario {

struct AttemptResult {
    int stage = 0;
    bool win = false;
    std::string reason; ///< goal, fall, stuck or timeout; "error" when the attempt could not be played
    std::string error;  ///< with reason "error": why
    double seconds = 0; ///< game seconds from the first accepted stroke to the end
    int coins = 0;
    int coinTotal = 0; ///< the coins the stage counts (those before its goal line)
    /// FNV-1a over the bits of the body's final world position and rotation (0 without a body).
    uint32_t poseHash = 0;
    /// The share code of the attempt's stroke (empty when it has none).
    std::string code;
    /// The stroke as the game played it (simplified, on the code's grid).
    std::vector<glm::vec2> playedPoints;

    /// "stage=N result=win|fail reason=... time=S.SS coins=C"
    std::string Line() const;
};

/// A focus loss during an attempt, as when the player switches away: `afterSeconds`
/// game seconds after the stroke the window loses focus, `forSeconds` of frames go by
/// (on the frame clock), then focus comes back. The events take the window's path.
struct FocusLoss {
    double afterSeconds = 0;
    double forSeconds = 0;
};

class AttemptRunner {
public:
    /// Game seconds after the stroke before an attempt that has not ended counts as a timeout
    /// (the game's own limit on a run, GameView::RUN_TIME_LIMIT, ends a running one a
    /// second earlier; this one ends an attempt whose stroke made no body).
    static constexpr double TIMEOUT_SECONDS = 61.0;

    /// Boots the start scene (the stored stage) or, with `stage`, launches that stage
    /// on the test store; then draws `stroke` (normalised drawing-area coordinates)
    /// and runs until the attempt ends. Nullopt with `why` set when the game
    /// could not be set up (a missing template, say).
    static std::optional<AttemptResult> Play(engine::Application& app, const std::vector<glm::vec2>& stroke,
                                             std::optional<int> stage, const std::optional<FocusLoss>& focusLoss,
                                             std::string& why);
    static std::optional<AttemptResult> Play(engine::Application& app, const std::vector<glm::vec2>& stroke,
                                             std::optional<int> stage, std::string& why) {
        return Play(app, stroke, stage, std::nullopt, why);
    }

    /// Opens a shared run as a link does: boots the start scene (the stored
    /// progress stays as it is) with `run` to watch, lets its stroke draw itself and
    /// runs the attempt to its end.
    static std::optional<AttemptResult> PlayShared(engine::Application& app, const PlayedStroke& run, std::string& why);

    /// Draws `stroke` on the current game view's drawing area (press, one sample a
    /// frame, release) and returns that view; null with `why` set when it cannot.
    static GameView* Draw(engine::Application& app, const std::vector<glm::vec2>& stroke, std::string& why);

    /// Draws `stroke` on the current game view's drawing area and runs to the end
    /// (with `focusLoss`, losing focus on the way unless the attempt ends first).
    /// A quit requested before the attempt ended (the window closed, SIGTERM) gives
    /// nullopt: the attempt has no result.
    static std::optional<AttemptResult> DrawAndRun(engine::Application& app, const std::vector<glm::vec2>& stroke,
                                                   const std::optional<FocusLoss>& focusLoss, std::string& why);

    /// Runs the started attempt of `view` to its end and reads its result.
    static std::optional<AttemptResult> RunToEnd(engine::Application& app, GameView* view,
                                                 const std::optional<FocusLoss>& focusLoss, std::string& why);

    /// The screen positions of `stroke` (normalised area coordinates) on this screen: the
    /// points the finger takes on the reference screen, where the checker's tables
    /// were made, each sent from this screen's place for it (unrounded). The same
    /// stroke thus makes the same body on every screen.
    static std::vector<glm::dvec2> FingerPath(DrawView& draw, const std::vector<glm::vec2>& stroke);

    /// Pushes a focus loss through the window's event path, runs `seconds` of frames
    /// and pushes the focus gain; returns with the game running again.
    static void LoseFocus(engine::Application& app, double seconds);
};

} // namespace scenario
