#include "engine/tween/TweenRunner.h"

#include "engine/data/GuardedCall.h"
#include "engine/data/Log.h"
#include "engine/tween/TweenState.h"

#include <exception>
#include <utility>
#include <vector>

namespace engine::tween {

namespace {

template <class V> class ValueTween final : public detail::TweenState {
public:
    ValueTween(std::function<V()> getter, std::function<void(const V&)> setter, const V& to)
        : getter(std::move(getter)), setter(std::move(setter)), from(to), to(to) {}

    void Start() override { from = getter(); }

    void Apply(float easedProgress, bool isEnd) override {
        if (isEnd)
            setter(to);
        else
            setter(from + (to - from) * easedProgress);
    }

private:
    std::function<V()> getter;
    std::function<void(const V&)> setter;
    V from;
    V to;
};

double NonNegative(double seconds) {
    return seconds > 0 ? seconds : 0; // also maps NaN to 0
}

void Step(detail::TweenState& tween, double delta) {
    if (!tween.isStarted) {
        tween.delayLeft -= delta;
        if (tween.delayLeft > 0) return;
        delta = -tween.delayLeft; // the part of the frame after the delay ran out
        tween.delayLeft = 0;
        tween.isStarted = true;
        tween.Start();
        if (tween.isFinished) return; // killed by the getter
    }
    tween.elapsed += delta;
    const bool isEnd = tween.duration <= 0 || tween.elapsed >= tween.duration;
    const float progress = isEnd ? 1.0f : static_cast<float>(tween.elapsed / tween.duration);
    tween.Apply(ApplyEase(tween.ease, progress), isEnd);
    if (tween.isFinished) return;
    if (tween.onUpdate) {
        const auto onUpdate = tween.onUpdate;
        (*onUpdate)();
        if (tween.isFinished) return; // killed by its own OnUpdate: no OnComplete
    }
    if (isEnd) {
        tween.isFinished = true;
        const std::function<void()> onComplete = std::move(tween.onComplete);
        tween.onComplete = nullptr;
        if (onComplete) onComplete();
    }
}

} // namespace

struct TweenRunner::State {
    std::vector<std::shared_ptr<detail::TweenState>> tweens;
    bool isUpdating = false;

    // Drops finished tweens. Their callbacks are destroyed only once the list
    // is consistent, since a captured object's destructor may start or kill tweens.
    void Compact() {
        if (isUpdating) return;
        std::vector<std::shared_ptr<detail::TweenState>> dead;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            if (!tweens[i]->isFinished)
                tweens[kept++] = std::move(tweens[i]);
            else
                dead.push_back(std::move(tweens[i]));
        }
        tweens.resize(kept);
    }

    template <class Match> int KillWhere(Match match) {
        int killed = 0;
        for (const auto& tween : tweens) {
            if (tween->isFinished || !match(*tween)) continue;
            tween->isFinished = true;
            ++killed;
        }
        Compact();
        return killed;
    }
};

TweenRunner::TweenRunner() : state(std::make_shared<State>()) {}
TweenRunner::~TweenRunner() = default;

TweenRunner& TweenRunner::Main() {
    thread_local TweenRunner runner;
    return runner;
}

void TweenRunner::ResetForTests() {
    // A fresh state: an Update in progress keeps the old one alive until it returns.
    Main().state = std::make_shared<State>();
}

TweenHandle TweenRunner::Value(std::function<float()> getter, std::function<void(float)> setter, float to,
                               float durationSeconds) {
    if (!getter || !setter) {
        Log::Error("Tween::Value needs a getter and a setter; nothing is tweened");
        return {};
    }
    auto forward = [set = std::move(setter)](const float& value) { set(value); };
    return Add(std::make_shared<ValueTween<float>>(std::move(getter), std::move(forward), to), durationSeconds);
}

TweenHandle TweenRunner::Vector3(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                                 const glm::vec3& to, float durationSeconds) {
    if (!getter || !setter) {
        Log::Error("Tween::Vector3 needs a getter and a setter; nothing is tweened");
        return {};
    }
    return Add(std::make_shared<ValueTween<glm::vec3>>(std::move(getter), std::move(setter), to), durationSeconds);
}

TweenHandle TweenRunner::Add(std::shared_ptr<detail::TweenState> tween, float durationSeconds) {
    tween->duration = NonNegative(durationSeconds);
    state->tweens.push_back(tween);
    return TweenHandle(tween);
}

void TweenRunner::Update(double gameDeltaSeconds) {
    std::shared_ptr<State> keep = state; // ResetForTests from a callback must not free it
    if (keep->isUpdating) {
        Log::Error("TweenRunner::Update called from a tween callback; ignored");
        return;
    }
    const double delta = NonNegative(gameDeltaSeconds);
    keep->isUpdating = true;
    // Tweens are never erased while isUpdating, so indices stay valid when
    // callbacks start new tweens; those (past `count`) wait for the next Update.
    const std::size_t count = keep->tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenState& tween = *keep->tweens[i];
        if (tween.isFinished) continue;
        GuardedCall([&] { Step(tween, delta); },
                    [&](const char* what) {
                        tween.isFinished = true;
                        Log::Error("tween \"", tween.id, "\" threw and was killed: ", what);
                    });
    }
    keep->isUpdating = false;
    keep->Compact();
}

int TweenRunner::Kill(const std::string& id) {
    if (id.empty()) return 0;
    return state->KillWhere([&](const detail::TweenState& t) { return t.id == id; });
}

int TweenRunner::KillTarget(const void* target) {
    if (!target) return 0;
    return state->KillWhere([&](const detail::TweenState& t) { return t.target == target; });
}

bool TweenRunner::IsTweening(const std::string& id) const {
    if (id.empty()) return false;
    for (const auto& tween : state->tweens)
        if (!tween->isFinished && tween->id == id) return true;
    return false;
}

bool TweenRunner::IsTweeningTarget(const void* target) const {
    if (!target) return false;
    for (const auto& tween : state->tweens)
        if (!tween->isFinished && tween->target == target) return true;
    return false;
}

std::size_t TweenRunner::ActiveCount() const {
    std::size_t active = 0;
    for (const auto& tween : state->tweens)
        if (!tween->isFinished) ++active;
    return active;
}

} // namespace engine::tween
