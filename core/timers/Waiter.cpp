#include "core/timers/Waiter.h"

#include <cmath>

#include "engine/rx/TimerQueue.h"

namespace Tessel::Core {

double RoundToMilliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

struct Waiter::State {
    std::function<void()> completeCallback;
    std::function<void(float)> progressCallback;
    int requiredTick = 0;
    int tick = 0;
    engine::rx::CompositeDisposable disposable;
};

Waiter::Waiter(std::function<void()> completeCallback, std::function<void(float)> progressCallback, int requiredTick,
               float tickPerSecond)
    : state(std::make_shared<State>()), tickPerSecond(tickPerSecond) {
    state->completeCallback = std::move(completeCallback);
    state->progressCallback = std::move(progressCallback);
    state->requiredTick = requiredTick;
    // The timer owns the state until the waiter completes or is disposed.
    std::shared_ptr<State> owned = state;
    state->disposable.Add(engine::rx::TimerQueue::Main().Interval(RoundToMilliseconds(tickInterval), [owned] {
        State& s = *owned;
        if (s.disposable.IsDisposed()) return;
        ++s.tick;
        if (s.progressCallback) s.progressCallback(static_cast<float>(s.tick) / static_cast<float>(s.requiredTick));
        if (s.tick >= s.requiredTick) {
            s.disposable.Dispose(); // first, so that a throwing callback cannot complete twice
            if (s.completeCallback) s.completeCallback();
        }
    }));
}

void Waiter::Dispose() { state->disposable.Dispose(); }

int Waiter::Tick() const { return state->tick; }

} // namespace Tessel::Core
