#pragma once
// Main-thread timers in game time.
//
//   auto& timers = engine::rx::TimerQueue::Main();
//   engine::rx::Disposable once = timers.Timer(1.5, [] { ... });       // once, 1.5 s from now
//   engine::rx::Disposable tick = timers.Interval(1.0 / 30, [] { ... }); // every period
//   tick->Dispose();                                                    // stops it
//
// The runtime calls Main().Tick(gameDeltaSeconds) once per frame, after the
// frame's updates, with the frame's scaled (game) delta time; timers therefore
// stop while the time scale is 0. Callbacks run inside Tick:
// - timers due in the same Tick fire in order of due time, then creation order;
// - a timer created inside a callback never fires in the Tick that created it,
//   even with a due time of 0 (it fires on the next Tick at the earliest);
// - an interval fires at most once per Tick. After a long frame the missed
//   periods are dropped (no burst of catch-up calls) and the interval keeps its
//   phase: the next firing is the first multiple of the period after now. A
//   period <= 0 fires once every Tick;
// - disposing a pending timer cancels it, also from inside another callback
//   of the same Tick.
// A callback that throws is logged as an error and the other timers still run.
#include "engine/rx/Disposable.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace engine::rx {

class TimerQueue {
public:
    TimerQueue();
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    /// The queue the running game ticks.
    static TimerQueue& Main();
    /// Tests only: forgets every pending timer of Main() without running it and
    /// sets its clock back to 0. Handles from before become no-ops.
    static void ResetForTests();

    /// Runs `action` once, `dueSeconds` of game time from now (negative counts
    /// as 0: the next Tick). An empty action gives a handle that does nothing.
    Disposable Timer(double dueSeconds, std::function<void()> action);
    /// Runs `action` every `periodSeconds` of game time, the first time one
    /// period from now, until the handle is disposed.
    Disposable Interval(double periodSeconds, std::function<void()> action);

    /// Advances the clock by `gameDeltaSeconds` (negative counts as 0) and runs
    /// the timers that are due. Must not be called from a timer callback.
    void Tick(double gameDeltaSeconds);

    /// Game seconds accumulated by Tick since this queue was made (or reset).
    double Now() const;
    /// Timers that have not fired (one-shots) or not been disposed (intervals).
    std::size_t PendingCount() const;

private:
    struct State;
    struct Entry;
    class Handle;

    Disposable Add(double delaySeconds, double periodSeconds, bool isRepeating, std::function<void()> action);

    std::shared_ptr<State> state;
};

} // namespace engine::rx
