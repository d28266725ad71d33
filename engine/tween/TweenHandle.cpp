#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenState.h"

#include <utility>

namespace engine::tween {

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = state.lock(); s && !s->isStarted) s->delayLeft = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
    if (auto s = state.lock()) s->id = std::move(id);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (auto s = state.lock()) s->target = target;
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = state.lock()) s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> onUpdate) {
    if (auto s = state.lock(); s && !s->isFinished)
        s->onUpdate = onUpdate ? std::make_shared<const std::function<void()>>(std::move(onUpdate)) : nullptr;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> onComplete) {
    if (auto s = state.lock(); s && !s->isFinished) s->onComplete = std::move(onComplete);
    return *this;
}

void TweenHandle::Kill() {
    // The runner drops finished tweens on its next Update.
    if (auto s = state.lock()) s->isFinished = true;
}

bool TweenHandle::IsActive() const {
    auto s = state.lock();
    return s && !s->isFinished;
}

} // namespace engine::tween
