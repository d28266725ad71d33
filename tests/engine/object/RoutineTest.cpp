#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

Routine Counter(int& steps) {
    for (;;) {
        ++steps;
        co_await NextFrame();
    }
}

Routine Waiter(std::vector<double>& stamps) {
    stamps.push_back(Time::GameTime());
    co_await WaitSeconds(0.1);
    stamps.push_back(Time::GameTime());
}

Routine Inner(std::vector<std::string>& order) {
    order.push_back("inner-start");
    co_await NextFrame();
    order.push_back("inner-end");
}

Routine Outer(std::vector<std::string>& order) {
    order.push_back("outer-start");
    co_await Child(Inner(order));
    order.push_back("outer-end");
}

Routine Thrower() {
    co_await NextFrame();
    throw std::runtime_error("routine broke");
}

TEST(Routine, FirstStepRunsInsideStartAndLaterStepsOncePerFrame) {
    Runtime runtime;
    Host* host = runtime.GetScene().CreateGameObject("H").AddComponent<Host>();
    int steps = 0;
    host->StartRoutine(Counter(steps));
    EXPECT_EQ(steps, 1);
    for (int i = 0; i < 3; ++i) runtime.RunFrame(1.0 / 60.0);
    EXPECT_EQ(steps, 4);
}

TEST(Routine, WaitSecondsUsesGameTime) {
    Runtime runtime;
    Host* host = runtime.GetScene().CreateGameObject("H").AddComponent<Host>();
    std::vector<double> stamps;
    host->StartRoutine(Waiter(stamps));
    for (int i = 0; i < 4; ++i) runtime.RunFrame(0.02);
    EXPECT_EQ(stamps.size(), 1u) << "0.1 s have not passed";
    runtime.RunFrame(0.02);
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_NEAR(stamps[1], 0.1, 1e-9);
}

TEST(Routine, ChildRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Runtime runtime;
    Host* host = runtime.GetScene().CreateGameObject("H").AddComponent<Host>();
    std::vector<std::string> order;
    RoutineHandle handle = host->StartRoutine(Outer(order));
    EXPECT_EQ(order, (std::vector<std::string>{"outer-start", "inner-start"}));
    EXPECT_FALSE(handle.IsDone());
    runtime.RunFrame(0.016);
    EXPECT_EQ(order, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
    EXPECT_TRUE(handle.IsDone());
}

TEST(Routine, EndsWhenItsObjectIsDeactivatedOrDestroyed) {
    Runtime runtime;
    Host* host = runtime.GetScene().CreateGameObject("H").AddComponent<Host>();
    int steps = 0;
    RoutineHandle handle = host->StartRoutine(Counter(steps));
    host->GetGameObject().SetActive(false);
    EXPECT_TRUE(handle.IsDone());
    host->GetGameObject().SetActive(true);
    runtime.RunFrame(0.016);
    EXPECT_EQ(steps, 1);

    handle = host->StartRoutine(Counter(steps));
    runtime.GetScene().Destroy(host->GetGameObject());
    runtime.RunFrame(0.016); // resumes once more, then the object goes at the frame's end
    runtime.RunFrame(0.016);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(steps, 3);
}

TEST(Routine, StopRoutineStopsOnlyThatOne) {
    Runtime runtime;
    Host* host = runtime.GetScene().CreateGameObject("H").AddComponent<Host>();
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(Counter(a));
    host->StartRoutine(Counter(b));
    host->StopRoutine(ha);
    runtime.RunFrame(0.016);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST(Routine, ThrowingRoutineIsLoggedAndEnds) {
    Runtime runtime;
    ScopedLogCapture capture;
    Host* host = runtime.GetScene().CreateGameObject("H").AddComponent<Host>();
    RoutineHandle handle = host->StartRoutine(Thrower());
    runtime.RunFrame(0.016);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(capture.Count(LogLevel::Error, "routine of Host on 'H' threw: routine broke"), 1);
}

} // namespace
