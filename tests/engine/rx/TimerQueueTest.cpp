#include "engine/rx/TimerQueue.h"

#include "engine/data/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::rx {
namespace {

// Times are multiples of 1/4 s so that the sums are exact.
class RxTimerQueue : public ::testing::Test {
protected:
    std::function<void()> Record(const std::string& name) {
        return [this, name] { log.push_back(name); };
    }
    TimerQueue queue;
    std::vector<std::string> log;
};

TEST_F(RxTimerQueue, TimerFiresOnceWhenDue) {
    Disposable handle = queue.Timer(0.5, Record("t"));
    queue.Tick(0.25);
    EXPECT_TRUE(log.empty());
    queue.Tick(0.25);
    EXPECT_EQ(log, std::vector<std::string>{"t"});
    queue.Tick(1.0);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(queue.PendingCount(), 0u);
    handle->Dispose(); // after firing: harmless
}

TEST_F(RxTimerQueue, DisposingAPendingTimerCancelsIt) {
    Disposable handle = queue.Timer(0.25, Record("t"));
    handle->Dispose();
    queue.Tick(1.0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(RxTimerQueue, TimersDueInOneTickFireByDueTimeThenCreationOrder) {
    queue.Timer(0.75, Record("late"));
    queue.Timer(0.25, Record("early first"));
    queue.Interval(0.5, Record("interval"));
    queue.Timer(0.25, Record("early second"));
    queue.Timer(-1.0, Record("negative counts as zero"));
    queue.Tick(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"negative counts as zero", "early first", "early second", "interval", "late"}));
}

TEST_F(RxTimerQueue, TimerCreatedInACallbackWaitsForTheNextTick) {
    queue.Timer(0.25, [&] {
        log.push_back("outer");
        queue.Timer(0.0, Record("inner"));
    });
    queue.Tick(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"outer"});
    queue.Tick(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(RxTimerQueue, CallbackMayCancelAnotherTimerDueInTheSameTick) {
    Disposable second;
    queue.Timer(0.25, [&] {
        log.push_back("first");
        second->Dispose();
    });
    second = queue.Timer(0.25, Record("second"));
    queue.Tick(0.25);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(RxTimerQueue, IntervalFiresEachPeriodAndAtMostOncePerTick) {
    int fired = 0;
    Disposable handle = queue.Interval(1.0, [&] { ++fired; });
    queue.Tick(0.5);
    EXPECT_EQ(fired, 0);
    queue.Tick(0.5); // t = 1
    EXPECT_EQ(fired, 1);
    queue.Tick(3.5); // t = 4.5: a long frame fires once, missed periods are dropped
    EXPECT_EQ(fired, 2);
    queue.Tick(0.25); // t = 4.75
    EXPECT_EQ(fired, 2);
    queue.Tick(0.25); // t = 5: the phase is kept
    EXPECT_EQ(fired, 3);
    handle->Dispose();
    queue.Tick(10.0);
    EXPECT_EQ(fired, 3);
}

TEST_F(RxTimerQueue, NonPositivePeriodFiresOncePerTick) {
    int fired = 0;
    queue.Interval(0.0, [&] { ++fired; });
    queue.Tick(0.0);
    queue.Tick(5.0);
    queue.Tick(0.0);
    EXPECT_EQ(fired, 3);
}

TEST_F(RxTimerQueue, IntervalMayDisposeItselfFromItsCallback) {
    int fired = 0;
    Disposable handle;
    handle = queue.Interval(0.25, [&] {
        if (++fired == 2) handle->Dispose();
    });
    for (int i = 0; i < 5; ++i) queue.Tick(0.25);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST_F(RxTimerQueue, ThrowingCallbackIsLoggedAndOthersStillRun) {
    ScopedLogCapture capture;
    queue.Timer(0.25, [] { throw std::runtime_error("boom"); });
    queue.Timer(0.25, Record("after"));
    queue.Tick(0.25);
    EXPECT_EQ(log, std::vector<std::string>{"after"});
    EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1);
}

TEST_F(RxTimerQueue, AHandleOutlivesItsQueueWithoutKeepingTheTimerAlive) {
    auto owned = std::make_unique<TimerQueue>();
    auto captured = std::make_shared<int>(0); // stands for what a callback holds
    Disposable handle = owned->Timer(1.0, [this, captured] { log.push_back("t"); });
    ASSERT_EQ(captured.use_count(), 2);
    owned.reset();
    EXPECT_EQ(captured.use_count(), 1) << "the queue's end releases the callback; the handle holds no share of it";
    handle->Dispose(); // on a queue that is gone: nothing to do, nothing touched
    EXPECT_TRUE(log.empty());
}

TEST(RxTimerQueueMain, ResetForTestsDropsPendingTimersAndTheClock) {
    TimerQueue::ResetForTests();
    int fired = 0;
    Disposable old = TimerQueue::Main().Timer(0.5, [&] { ++fired; });
    TimerQueue::Main().Tick(0.25);
    TimerQueue::ResetForTests();
    EXPECT_EQ(TimerQueue::Main().Now(), 0.0);
    EXPECT_EQ(TimerQueue::Main().PendingCount(), 0u);
    TimerQueue::Main().Tick(1.0);
    old->Dispose();
    EXPECT_EQ(fired, 0);
}

} // namespace
} // namespace engine::rx
