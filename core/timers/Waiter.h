#pragma once
// Waiter: counts a fixed number of ticks of 1/30 s of game time, reporting progress,
// then completes once.
//
//   auto waiter = std::make_unique<Tessel::Core::Waiter>(
//       [] { ShowResult(); },                      // after 3 ticks (about 0.1 s)
//       [](float progress) { bar->fillAmount = progress; },   // 1/3, 2/3, 1 (optional)
//       3, 30.0f);
//   waiter->Dispose();   // stops it early; disposing again does nothing
//
// Ticks run on the main-thread timers (rx::TimerQueue::Main()), in game time: they
// stop while the time scale is 0. The period is rounded to whole milliseconds (33 ms).
// The timer keeps the waiter's state alive, so a waiter that is dropped without
// Dispose still runs to its completion.
#include <functional>
#include <memory>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"

namespace Tessel::Core {

class Waiter : public engine::rx::IDisposable {
public:
    static constexpr float tickInterval = 1.0f / 30.0f; ///< seconds, before rounding to whole milliseconds

    /// Starts at once. `completeCallback` is required; `progressCallback` may be empty
    /// and gets tick / requiredTick (+infinity when requiredTick is 0).
    /// `tickPerSecond` is kept for callers; it does not change the period.
    Waiter(std::function<void()> completeCallback, std::function<void(float)> progressCallback, int requiredTick,
           float tickPerSecond);
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    void Dispose() override;

    int Tick() const;

private:
    struct State;
    std::shared_ptr<State> state;
    float tickPerSecond;
};

/// Seconds rounded to the nearest whole millisecond, as the timers are given them.
double RoundToMilliseconds(double seconds);

} // namespace Tessel::Core
