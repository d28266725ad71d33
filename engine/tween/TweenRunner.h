#pragma once
// Owns the running tweens and advances them in game time.
//
//   // once per frame, after Update and the routines:
//   engine::tween::TweenRunner::Main().Update(time.deltaTime);
//
// Game code starts tweens through engine/tween/Tween.h, which uses Main(). A
// tween is stepped by every Update after the one in which it was created (a
// tween created outside Update, e.g. in a component's Update, is stepped by
// the same frame's runner Update). Within one Update, tweens step in creation
// order; a tween created or killed by a callback during Update is handled
// safely: a new one waits for the next Update, a killed one is not stepped
// again. A step that throws is logged as an error and kills that tween.
//
// One step: if a delay is pending it runs down first, and any time left over
// goes to the tween; at the start the getter is read for the start value; then
// the setter gets start + (end - start) * ease(elapsed / duration) (exactly
// the end value on the last step), OnUpdate runs, and on the last step
// OnComplete runs. A duration <= 0 ends on its first step.
#include "engine/tween/TweenHandle.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace engine::tween {

class TweenRunner {
public:
    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    /// The runner the game's frame loop updates.
    static TweenRunner& Main();
    /// Tests only: drops every tween of Main() without calling back.
    static void ResetForTests();

    /// Tweens a float from getter() (read at the start) to `to` over
    /// `durationSeconds`. Without a getter or a setter nothing runs and the
    /// handle is inactive (logged as an error).
    TweenHandle Value(std::function<float()> getter, std::function<void(float)> setter, float to, float durationSeconds);
    /// The same for a 3D vector (scale, position), component-wise.
    TweenHandle Vector3(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& to,
                        float durationSeconds);

    /// Steps every tween by `gameDeltaSeconds` (negative counts as 0). Must not
    /// be called from a tween callback.
    void Update(double gameDeltaSeconds);

    /// Kills every active tween whose id is `id` (an empty id matches none);
    /// returns how many. OnComplete is not called.
    int Kill(const std::string& id);
    /// Kills every active tween whose target is `target` (null matches none).
    int KillTarget(const void* target);

    /// True if an active (waiting or running) tween has this id.
    bool IsTweening(const std::string& id) const;
    bool IsTweeningTarget(const void* target) const;
    std::size_t ActiveCount() const;

private:
    struct State;
    TweenHandle Add(std::shared_ptr<detail::TweenState> tween, float durationSeconds);

    std::shared_ptr<State> state;
};

} // namespace engine::tween
