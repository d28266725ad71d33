#include "core/timers/Ticker.h"

#include "core/timers/Waiter.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/TimerQueue.h"

namespace Tessel::Core {

struct Ticker::State {
    SimpleSubject tick;
    engine::rx::CompositeDisposable disposable;
};

Ticker::Ticker(float tickPerSecond) : state(std::make_shared<State>()), tickPerSecond(tickPerSecond) {
    // The timer shares the subject, so a ticker dropped without Dispose stays safe.
    std::shared_ptr<State> owned = state;
    state->disposable.Add(engine::rx::TimerQueue::Main().Interval(RoundToMilliseconds(tickPerSecond), [owned] {
        if (!owned->disposable.IsDisposed()) owned->tick.OnNext();
    }));
}

SimpleSubject& Ticker::Tick() { return state->tick; }

void Ticker::Dispose() { state->disposable.Dispose(); }

} // namespace Tessel::Core
