#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

#include "engine/data/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::tween {
namespace {

// Durations and deltas are multiples of 1/4 s so that progress values are exact.
class TweenRunnerTest : public ::testing::Test {
protected:
    TweenHandle FloatTo(float& field, float to, float duration) {
        return runner.Value([&field] { return field; }, [&field](float v) { field = v; }, to, duration).SetEase(Ease::Linear);
    }
    TweenRunner runner;
    std::vector<std::string> log;
};

TEST_F(TweenRunnerTest, ReadsTheStartValueAfterTheDelayAndEndsExactly) {
    float value = 2;
    int updates = 0;
    int completions = 0;
    FloatTo(value, 10, 1.0f).SetDelay(0.5f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });

    value = 4; // changed during the delay: the tween starts from here
    runner.Update(0.25);
    EXPECT_EQ(value, 4) << "nothing is written during the delay";
    EXPECT_EQ(updates, 0);

    runner.Update(0.5); // the delay ends 0.25 s into this frame; the rest counts
    EXPECT_FLOAT_EQ(value, 4 + 6 * 0.25f);
    EXPECT_EQ(updates, 1);

    runner.Update(0.75);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completions, 1);

    value = 0;
    runner.Update(1.0);
    EXPECT_EQ(value, 0) << "a completed tween writes no more";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(TweenRunnerTest, DefaultEaseIsUsedWhenNoneIsSet) {
    float value = 0;
    runner.Value([&] { return value; }, [&](float v) { value = v; }, 1, 1.0f);
    runner.Update(0.25);
    EXPECT_FLOAT_EQ(value, ApplyEase(DEFAULT_EASE, 0.25f));
    EXPECT_NE(value, 0.25f);
}

TEST_F(TweenRunnerTest, ZeroDurationEndsOnTheNextUpdate) {
    float value = 3;
    bool isComplete = false;
    FloatTo(value, 7, 0.0f).OnComplete([&] { isComplete = true; });
    EXPECT_EQ(value, 3);
    runner.Update(0.0);
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(isComplete);
}

TEST_F(TweenRunnerTest, KillByIdOrTargetStopsWithoutCompletion) {
    float a = 0, b = 0, c = 0;
    int target = 0;
    int completions = 0;
    auto complete = [&] { ++completions; };
    FloatTo(a, 1, 1.0f).SetId("fadeOut").OnComplete(complete);
    FloatTo(b, 1, 1.0f).SetTarget(&target).OnComplete(complete);
    FloatTo(c, 1, 1.0f).SetTarget(&target).SetId("other").OnComplete(complete);
    runner.Update(0.25);
    EXPECT_TRUE(runner.IsTweening("fadeOut"));
    EXPECT_TRUE(runner.IsTweeningTarget(&target));

    EXPECT_EQ(runner.Kill("fadeOut"), 1);
    EXPECT_EQ(runner.KillTarget(&target), 2);
    EXPECT_EQ(runner.Kill("fadeOut"), 0);
    EXPECT_EQ(runner.Kill(""), 0);
    EXPECT_FALSE(runner.IsTweening("fadeOut"));
    EXPECT_FALSE(runner.IsTweening("other"));

    runner.Update(1.0);
    EXPECT_EQ(a, 0.25f) << "a killed tween stays where it was";
    EXPECT_EQ(b, 0.25f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenRunnerTest, DelayedTweenCountsAsTweening) {
    float value = 0;
    FloatTo(value, 1, 1.0f).SetDelay(5.0f).SetId("later");
    runner.Update(1.0);
    EXPECT_TRUE(runner.IsTweening("later"));
}

TEST_F(TweenRunnerTest, CompletionMayStartTheNextTweenWhichWaitsForTheNextUpdate) {
    float value = 0;
    FloatTo(value, 1, 0.25f).OnComplete([&] { FloatTo(value, 0, 0.5f).SetId("back"); });
    runner.Update(0.25);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(runner.IsTweening("back"));
    runner.Update(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenRunnerTest, TweenKilledByItsOwnUpdateDoesNotComplete) {
    float value = 0;
    TweenHandle self;
    bool isComplete = false;
    self = FloatTo(value, 1, 0.25f).OnUpdate([&] { self.Kill(); }).OnComplete([&] { isComplete = true; });
    runner.Update(1.0);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(isComplete);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenRunnerTest, CallbackMayKillALaterTweenBeforeItSteps) {
    float first = 0, second = 0;
    FloatTo(first, 1, 1.0f).OnUpdate([&] { runner.Kill("second"); });
    FloatTo(second, 1, 1.0f).SetId("second");
    runner.Update(0.5);
    EXPECT_EQ(first, 0.5f);
    EXPECT_EQ(second, 0) << "killed before its turn in the same Update";
}

TEST_F(TweenRunnerTest, CallbackMayReplaceItselfThroughItsHandle) {
    float value = 0;
    TweenHandle handle;
    handle = FloatTo(value, 1, 1.0f).OnUpdate([&] {
        log.push_back("first");
        handle.OnUpdate([&] { log.push_back("second"); });
    });
    runner.Update(0.25);
    runner.Update(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenRunnerTest, ThrowingTweenIsLoggedAndKilledAndOthersGoOn) {
    ScopedLogCapture capture;
    float other = 0;
    runner.Value([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1, 1.0f).SetId("broken");
    FloatTo(other, 1, 1.0f);
    runner.Update(0.5);
    runner.Update(0.25);
    EXPECT_EQ(capture.Count(LogLevel::Error, "setter broke"), 1);
    EXPECT_FALSE(runner.IsTweening("broken"));
    EXPECT_EQ(other, 0.75f);
}

TEST_F(TweenRunnerTest, MissingGetterIsAnErrorAndGivesAnInactiveHandle) {
    ScopedLogCapture capture;
    TweenHandle handle = runner
                             .Value(
                                 nullptr, [](float) {}, 1, 1.0f)
                             .SetId("x");
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(runner.ActiveCount(), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "getter"), 1);
}

TEST_F(TweenRunnerTest, VectorTweenMovesEveryComponent) {
    glm::vec3 scale(0.0f, 1.0f, 2.0f);
    runner.Vector3([&] { return scale; }, [&](const glm::vec3& v) { scale = v; }, glm::vec3(1.0f, 3.0f, 2.0f), 1.0f)
        .SetEase(Ease::Linear);
    runner.Update(0.5);
    EXPECT_EQ(scale, glm::vec3(0.5f, 2.0f, 2.0f));
    runner.Update(0.5);
    EXPECT_EQ(scale, glm::vec3(1.0f, 3.0f, 2.0f));
}

TEST(TweenMain, FacadeUsesTheMainRunnerAndResetDropsEverything) {
    float value = 0;
    bool isComplete = false;
    Tween::Value([&] { return value; }, [&](float v) { value = v; }, 1, 1.0f).SetId("main").OnComplete([&] {
        isComplete = true;
    });
    EXPECT_TRUE(Tween::IsTweening("main"));
    TweenRunner::Main().Update(0.5);
    EXPECT_GT(value, 0.0f);

    TweenRunner::ResetForTests();
    EXPECT_FALSE(Tween::IsTweening("main"));
    TweenRunner::Main().Update(1.0);
    EXPECT_LT(value, 1.0f);
    EXPECT_FALSE(isComplete);
}

} // namespace
} // namespace engine::tween
