// Waiter and Ticker on the main-thread timers, driven by a fake clock: the timer
// queue is ticked by hand, or by a runtime whose frames tick it as the game does.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/timers/Ticker.h"
#include "core/timers/Waiter.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/rx/TimerQueue.h"

using Tessel::Core::Ticker;
using Tessel::Core::Waiter;
using engine::rx::TimerQueue;

namespace {

class TimersTest : public ::testing::Test {
protected:
    /// Advances the fake clock in steps of `step` seconds until just past `until`.
    void RunClock(double until, double step = 0.001) {
        while (TimerQueue::Main().Now() < until + 1e-9) TimerQueue::Main().Tick(step);
    }
};

TEST_F(TimersTest, WaiterReportsProgressThenCompletesAfterThreeTicks) {
    std::vector<float> progress;
    double completedAt = -1;
    int completions = 0;
    Waiter waiter([&] { completedAt = TimerQueue::Main().Now(), ++completions; }, [&](float p) { progress.push_back(p); }, 3,
                  30.0f);
    RunClock(1.0);
    EXPECT_EQ(progress, (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    EXPECT_EQ(completions, 1);
    // Three periods of 33 ms (1/30 s rounded to whole milliseconds).
    EXPECT_NEAR(completedAt, 0.099, 0.0015);
    EXPECT_EQ(waiter.Tick(), 3);
    EXPECT_EQ(TimerQueue::Main().PendingCount(), 0u) << "the timer ends with the completion";
}

TEST_F(TimersTest, WaiterForZeroTicksReportsInfinityAndCompletesOnTheFirstTick) {
    std::vector<float> progress;
    bool completed = false;
    Waiter waiter([&] { completed = true; }, [&](float p) { progress.push_back(p); }, 0, 30.0f);
    RunClock(0.030);
    EXPECT_FALSE(completed);
    RunClock(0.2);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_TRUE(std::isinf(progress[0]) && progress[0] > 0);
    EXPECT_TRUE(completed);
}

TEST_F(TimersTest, DisposedWaiterStopsAndADroppedOneStillCompletesSafely) {
    int stopped = 0;
    Waiter waiter([&] { ++stopped; }, nullptr, 3, 30.0f);
    RunClock(0.05);
    waiter.Dispose();
    waiter.Dispose();
    RunClock(1.0);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(waiter.Tick(), 1);

    bool dropped = false;
    auto owned = std::make_unique<Waiter>([&] { dropped = true; }, [](float) {}, 2, 30.0f);
    owned.reset();
    RunClock(1.2);
    EXPECT_TRUE(dropped);
}

TEST_F(TimersTest, WaiterStandsStillWhileTheTimeScaleIsZero) {
    engine::Runtime runtime;
    runtime.AddPhaseHook(engine::FramePhase::AfterUpdate, [] { TimerQueue::Main().Tick(engine::Time::DeltaTime()); });
    bool completed = false;
    Waiter waiter([&] { completed = true; }, nullptr, 3, 30.0f);
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) runtime.RunFrame(1.0 / 60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(waiter.Tick(), 0);
    engine::Time::SetTimeScale(1.0f);
    for (int i = 0; i < 12; ++i) runtime.RunFrame(1.0 / 60); // 0.2 s
    EXPECT_TRUE(completed);
}

TEST_F(TimersTest, TickerFiresEveryPeriodUntilDisposed) {
    Ticker ticker(0.5f);
    int ticks = 0;
    ticker.Tick().Subscribe([&] { ++ticks; });
    RunClock(1.0);
    EXPECT_EQ(ticks, 2);
    RunClock(2.0);
    EXPECT_EQ(ticks, 4);
    ticker.Dispose();
    RunClock(5.0);
    EXPECT_EQ(ticks, 4);
}

} // namespace
