#include <gtest/gtest.h>

#include "engine/object/FixedStepClock.h"

using namespace engine;

namespace {

struct ClockCase {
    const char* name;
    double frameSeconds;
    double timeScale;
    int frames;
    int expectedSteps;       // over all frames
    double expectedGameTime; // over all frames
};

class FixedStepClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(FixedStepClockTest, StepsAndGameTime) {
    const ClockCase& c = GetParam();
    double accumulator = 0, gameTime = 0;
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
        FixedStepPlan plan = PlanFixedSteps(accumulator, c.frameSeconds, c.timeScale, 0.02, 1.0 / 3.0);
        steps += plan.steps;
        gameTime += plan.frameDeltaTime;
        accumulator = plan.accumulator;
        EXPECT_GE(accumulator, 0.0);
        EXPECT_LT(accumulator, 0.02);
    }
    EXPECT_EQ(steps, c.expectedSteps);
    EXPECT_NEAR(gameTime, c.expectedGameTime, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, FixedStepClockTest,
                         ::testing::Values(
                             // One second at 60 Hz: 50 steps of 0.02 s.
                             ClockCase{"60Hz", 1.0 / 60.0, 1.0, 60, 50, 1.0},
                             // One second at 144 Hz: still 50 steps.
                             ClockCase{"144Hz", 1.0 / 144.0, 1.0, 144, 50, 1.0},
                             // A 0.5 s hitch is capped at 1/3 s: 16 steps, not 25.
                             ClockCase{"Hitch", 0.5, 1.0, 1, 16, 1.0 / 3.0},
                             // Time scale 0: no game time, no steps.
                             ClockCase{"Paused", 1.0 / 60.0, 0.0, 60, 0, 0.0},
                             // Half speed: half the steps.
                             ClockCase{"HalfSpeed", 0.02, 0.5, 100, 50, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FixedStepClock, NegativeOrNonFiniteFrameTimeAdvancesNothing) {
    for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        FixedStepPlan plan = PlanFixedSteps(0.01, bad, 1.0, 0.02, 1.0 / 3.0);
        EXPECT_EQ(plan.steps, 0);
        EXPECT_EQ(plan.frameDeltaTime, 0.0);
    }
}

} // namespace
