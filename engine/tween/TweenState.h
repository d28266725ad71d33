#pragma once
// Internal to the tween package: the state of one running tween, shared by its
// runner (owner) and its handles (weak). Game code uses TweenHandle.
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::tween::detail {

struct TweenState {
    virtual ~TweenState() = default;

    /// Reads the start value from the getter.
    virtual void Start() = 0;
    /// Writes start + (end - start) * easedProgress through the setter; the
    /// exact end value when `isEnd`.
    virtual void Apply(float easedProgress, bool isEnd) = 0;

    std::string id;
    const void* target = nullptr;
    double delayLeft = 0; // seconds still to wait before the start
    double duration = 0;  // seconds
    double elapsed = 0;   // seconds since the start
    Ease ease = DEFAULT_EASE;
    // Shared so that a step keeps the callback alive while it runs, even if
    // the callback replaces itself through its handle.
    std::shared_ptr<const std::function<void()>> onUpdate;
    std::function<void()> onComplete;
    bool isStarted = false;
    bool isFinished = false; // completed or killed: never stepped again
};

} // namespace engine::tween::detail
