#pragma once
// Ticker: fires its Tick subject every period of game time until disposed.
//
//   Tessel::Core::Ticker ticker(0.5f);                  // every half second
//   auto handle = ticker.Tick().Subscribe([] { Blink(); });
//   ticker.Dispose();                                   // no more ticks
//
// The period (`tickPerSecond`, in seconds despite the name) is rounded to whole
// milliseconds and runs on the main-thread timers (rx::TimerQueue::Main()): ticks stop
// while the time scale is 0, and a tick fires at most once per frame.
#include <memory>

#include "core/views/SimpleSubject.h"
#include "engine/rx/Disposable.h"

namespace Tessel::Core {

class Ticker : public engine::rx::IDisposable {
public:
    explicit Ticker(float tickPerSecond);
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    /// Fires once per period.
    SimpleSubject& Tick();

    void Dispose() override;

private:
    struct State;
    std::shared_ptr<State> state;
    float tickPerSecond;
};

} // namespace Tessel::Core
