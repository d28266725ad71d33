#pragma once
// A handle to one running tween, returned by Tween::Value / Tween::Vector3 and
// the TweenRunner; its setters chain:
//
//   engine::tween::Tween::Value(get, set, 1.1f, 1.0f)
//       .SetId("LineWidthMulti")
//       .SetTarget(&line)
//       .SetEase(engine::tween::Ease::OutQuad)
//       .OnComplete([] { ... });
//
// The handle holds the tween weakly: once the tween has completed or was
// killed every call on it does nothing (IsActive() tells). Copies are cheap.
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine::tween {

namespace detail {
struct TweenState;
}

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state(std::move(state)) {}

    /// Seconds of game time to wait before the start (negative counts as 0).
    /// Has no effect once the tween has started.
    TweenHandle& SetDelay(float seconds);
    /// The id that Tween::Kill and Tween::IsTweening match (exactly). Empty: none.
    TweenHandle& SetId(std::string id);
    /// The object that Tween::KillTarget matches; only compared, never dereferenced.
    TweenHandle& SetTarget(const void* target);
    TweenHandle& SetEase(Ease ease);
    /// Runs after every step that wrote a value, including the last one.
    TweenHandle& OnUpdate(std::function<void()> onUpdate);
    /// Runs once after the end value was written; not when the tween is killed.
    TweenHandle& OnComplete(std::function<void()> onComplete);

    /// Stops the tween where it is, without OnComplete.
    void Kill();
    /// True while the tween is waiting or running.
    bool IsActive() const;

private:
    std::weak_ptr<detail::TweenState> state;
};

} // namespace engine::tween
