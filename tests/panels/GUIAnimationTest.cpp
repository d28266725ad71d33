// Element animations on both paths (per frame and as a routine): poses, passes
// and their events, reversing, resetting, force-ending.
#include <string>

#include "PanelWorld.h"
#include "engine/object/Time.h"
#include "engine/ui/Text.h"
#include "panels/GUIAnimation.h"

namespace paneltest {
namespace {

using engine::AnimationCurve;
using Velkin::GUI::GUIAnimation;
using Velkin::GUI::GUIAnimPlayType;
using Velkin::GUI::GUIAnimType;

/// Parameter: true for the routine path.
class ElementAnimationTest : public PanelWorld, public ::testing::WithParamInterface<bool> {
protected:
    GUIAnimation& Make(GUIAnimType type, AnimationCurve curve, GUIAnimPlayType play = GUIAnimPlayType::Once) {
        engine::GameObject& object = runtime->GetScene().CreateGameObject("Element", nullptr, true);
        auto* animation = object.AddComponent<GUIAnimation>();
        animation->animType = type;
        animation->animCurve = std::move(curve);
        animation->playType = play;
        animation->isPlayCoroutine = GetParam();
        animation->AnimationBeginEvent.AddListener([this] { ++begins; });
        animation->AnimationEndEvent.AddListener([this] { ++ends; });
        return *animation;
    }
    static bool Running(const GUIAnimation& a) { return a.updateAnim || a.IsRoutineRunning(); }
    /// Game seconds until the run is over (at most 10).
    double RunToEnd(const GUIAnimation& a) {
        double start = engine::Time::GameTime();
        for (int i = 0; i < 600 && Running(a); ++i) Frames(1);
        return engine::Time::GameTime() - start;
    }
    static float X(const GUIAnimation& a) { return a.GetTransform().LocalPosition().x; }

    int begins = 0, ends = 0;
};

INSTANTIATE_TEST_SUITE_P(Paths, ElementAnimationTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Routine" : "PerFrame"; });

TEST_P(ElementAnimationTest, MoveRunsAlongTheCurveThenResetsOrKeepsItsEndPose) {
    GUIAnimation& a = Make(GUIAnimType::MoveHorizontal, AnimationCurve::Linear(0, 0, 0.5f, 1));
    a.moveDistance = 100;
    a.PlayGUIAnimation({});
    EXPECT_EQ(X(a), 0);
    Frames(15); // 0.25 s; each pose uses the time measured one step earlier
    EXPECT_NEAR(X(a), 50, 12);
    RunToEnd(a);
    EXPECT_EQ(X(a), 0) << "isResetPos: back to the start";
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);

    a.isResetPos = false;
    a.PlayGUIAnimation({});
    RunToEnd(a);
    EXPECT_NEAR(X(a), 100, 1e-3f);
    a.PlayGUIAnimation({});
    RunToEnd(a);
    EXPECT_NEAR(X(a), 200, 1e-3f) << "the end pose became the resting one";
}

TEST_P(ElementAnimationTest, ReversedMoveStartsAtTheFarEndAndComesBack) {
    GUIAnimation& a = Make(GUIAnimType::MoveHorizontal, AnimationCurve::Linear(0, 0, 0.5f, 1));
    a.moveDistance = 100;
    a.isResetPos = false;
    a.PlayGUIAnimation({true}); // the first bool reverses
    EXPECT_TRUE(a.isReverseAnim);
    EXPECT_NEAR(X(a), 100, 1e-3f);
    Frames(15);
    EXPECT_NEAR(X(a), 50, 12);
    RunToEnd(a);
    EXPECT_NEAR(X(a), 0, 1e-3f);
}

TEST_P(ElementAnimationTest, ZoomGrowsFromTheFactorToTheFullRestingScale) {
    GUIAnimation& a = Make(GUIAnimType::Zoom, AnimationCurve::Linear(0, 0, 0.5f, 1));
    a.GetTransform().SetLocalScale({2, 2, 2});
    a.zoomScale = 0.5f;
    a.isResetPos = false;
    a.PlayGUIAnimation({});
    EXPECT_EQ(a.GetTransform().LocalScale(), glm::vec3(1));
    Frames(15);
    EXPECT_GT(a.GetTransform().LocalScale().x, 1.2f);
    RunToEnd(a);
    EXPECT_EQ(a.GetTransform().LocalScale(), glm::vec3(2));
}

TEST_P(ElementAnimationTest, BlinkShowsTheFirstQuarterOfEverySecondUntilForceEnded) {
    GUIAnimation& a = Make(GUIAnimType::Blink, AnimationCurve::Linear(0, 0, 1, 1), GUIAnimPlayType::Loop);
    a.showingPercent = 0.25f;
    a.PlayGUIAnimation({});
    auto scale = [&] { return a.GetTransform().LocalScale().x; };
    Frames(6); // 0.1 s
    EXPECT_EQ(scale(), 1);
    Frames(24); // 0.5 s
    EXPECT_EQ(scale(), 0);
    Frames(42); // 1.2 s: the second pass
    EXPECT_EQ(scale(), 1);
    Frames(30); // 1.7 s
    EXPECT_EQ(scale(), 0);
    EXPECT_TRUE(Running(a)) << "a loop never ends by itself";
    a.ForceEndAnim();
    EXPECT_FALSE(Running(a));
    EXPECT_EQ(scale(), 1);
    EXPECT_EQ(begins, ends);
}

TEST_P(ElementAnimationTest, ScrollIntCountsUpOrDownAndEndsOnTheTarget) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "down" : "up");
        auto& object = runtime->GetScene().CreateGameObject("Label", nullptr, true);
        auto* text = object.AddComponent<engine::Text>();
        GUIAnimation& a = Make(GUIAnimType::ScrollInt, AnimationCurve::Linear(0, 0, 1, 1));
        a.fromInt = 0;
        a.toInt = 100;
        a.isReverseAnim = reverse;
        a.PlayGUIAnimation(GUIAnimType::ScrollInt, text, {});
        int previous = std::stoi(text->GetText());
        EXPECT_EQ(previous, reverse ? 100 : 0);
        bool changed = false;
        for (int i = 0; i < 80; ++i) {
            Frames(1);
            int now = std::stoi(text->GetText());
            EXPECT_TRUE(reverse ? now <= previous : now >= previous) << now << " after " << previous;
            changed = changed || now != previous;
            previous = now;
        }
        EXPECT_TRUE(changed);
        EXPECT_FALSE(Running(a));
        EXPECT_EQ(text->GetText(), reverse ? "0" : "100");
    }
}

TEST_P(ElementAnimationTest, ScrollRoundsHalfwayToEvenAndFormatsFloatsShortest) {
    auto& object = runtime->GetScene().CreateGameObject("Label", nullptr, true);
    auto* text = object.AddComponent<engine::Text>();
    const std::pair<int, const char*> ints[] = {{5, "2"}, {3, "2"}, {7, "4"}}; // 2.5, 1.5, 3.5
    for (auto [to, shown] : ints) {
        GUIAnimation& a = Make(GUIAnimType::ScrollInt, AnimationCurve::Constant(0, 1, 0.5f));
        a.toInt = to;
        a.PlayGUIAnimation(GUIAnimType::ScrollInt, engine::Ref<engine::Text>(text), {});
        EXPECT_EQ(text->GetText(), shown) << "0.5 of 0.." << to;
    }
    GUIAnimation& f = Make(GUIAnimType::ScrollFloat, AnimationCurve::Constant(0, 1, 0.5f));
    f.toFloat = 0.2f;
    f.PlayGUIAnimation(GUIAnimType::ScrollFloat, text, {});
    EXPECT_EQ(text->GetText(), "0.1");
    RunToEnd(f);
    EXPECT_EQ(text->GetText(), "0.2");
}

TEST_P(ElementAnimationTest, StartingAgainWhileRunningReplacesTheRun) {
    GUIAnimation& a = Make(GUIAnimType::RotateZ, AnimationCurve::Linear(0, 0, 0.2f, 1), GUIAnimPlayType::Several);
    a.rotAngle = 90;
    a.loopCount = 2;
    a.PlayGUIAnimation({});
    Frames(6); // inside the first pass
    ASSERT_EQ(ends, 0);
    a.PlayGUIAnimation({});
    double seconds = RunToEnd(a);
    EXPECT_EQ(ends, 2) << "the new run's two passes, once each";
    EXPECT_NEAR(seconds, 0.43, 0.1) << "two passes from the restart, not the old run's rest on top";
}

TEST_P(ElementAnimationTest, SeveralPassesFireOneBeginAndOneEndEach) {
    GUIAnimation& a = Make(GUIAnimType::RotateZ, AnimationCurve::Linear(0, 0, 0.2f, 1), GUIAnimPlayType::Several);
    a.rotAngle = 90;
    a.loopCount = 3;
    a.PlayGUIAnimation({});
    double seconds = RunToEnd(a);
    EXPECT_EQ(begins, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_NEAR(seconds, 0.65, 0.1);
    EXPECT_NEAR(a.GetTransform().LocalEulerAngles().z, 0, 1e-3f);

    begins = ends = 0;
    a.loopCount = 0;
    a.PlayGUIAnimation({});
    RunToEnd(a);
    EXPECT_EQ(begins, 1) << "the start's begin event";
    EXPECT_EQ(ends, 0) << "no pass ran";
}

TEST_P(ElementAnimationTest, PassLengthOfALateFirstKeyDependsOnThePath) {
    GUIAnimation& a =
        Make(GUIAnimType::MoveVertical, AnimationCurve({engine::Keyframe{0.5f, 0, 0, 0}, engine::Keyframe{1.5f, 1, 0, 0}}));
    a.moveDistance = 10;
    double passEnd = -1, start = engine::Time::GameTime();
    a.AnimationEndEvent.AddListener([&] { passEnd = engine::Time::GameTime() - start; });
    a.PlayGUIAnimation({});
    RunToEnd(a);
    EXPECT_NEAR(passEnd, GetParam() ? 1.0 : 1.5, 0.05) << "routine: last minus first key; per frame: the last key";
}

TEST_P(ElementAnimationTest, GradientStartsButAnimatesNothing) {
    GUIAnimation& a = Make(GUIAnimType::Gradient, AnimationCurve::Linear(0, 0, 0.2f, 1));
    a.GetTransform().SetLocalPosition({1, 2, 3});
    a.PlayGUIAnimation({});
    EXPECT_EQ(begins, 1);
    Frames(30);
    EXPECT_EQ(a.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(a.updateAnim, !GetParam()) << "per frame it keeps running; the routine ends at once";
}

TEST_P(ElementAnimationTest, ForceEndOfAnIdleElementDoesNothing) {
    GUIAnimation& a = Make(GUIAnimType::MoveHorizontal, AnimationCurve::Linear(0, 0, 0.2f, 1));
    a.moveDistance = 50;
    a.GetTransform().SetLocalPosition({7, 0, 0});
    a.ForceEndAnim();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(X(a), 7);
    a.PlayGUIAnimation({});
    RunToEnd(a);
    ends = 0;
    a.ForceEndAnim();
    EXPECT_EQ(ends, 0) << "a finished run is not touched";
}

TEST_P(ElementAnimationTest, ForceEndMidRunFiresTheEndAndRestores) {
    GUIAnimation& a = Make(GUIAnimType::MoveHorizontal, AnimationCurve::Linear(0, 0, 1, 1), GUIAnimPlayType::Loop);
    a.moveDistance = 100;
    a.PlayGUIAnimation({});
    Frames(20);
    EXPECT_GT(X(a), 10);
    a.ForceEndAnim();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(X(a), 0);
    EXPECT_FALSE(Running(a));
    Frames(10);
    EXPECT_EQ(X(a), 0);
}

TEST_P(ElementAnimationTest, PlayWithATargetSetsTheKindAndRefusesTheWrongKindOfTarget) {
    GUIAnimation& a = Make(GUIAnimType::None, AnimationCurve::Linear(0, 0, 0.2f, 1));
    a.PlayGUIAnimation(GUIAnimType::MoveVertical, 7, {}); // an int, not a float
    EXPECT_EQ(a.animType, GUIAnimType::MoveVertical);
    EXPECT_FALSE(Running(a));
    EXPECT_EQ(begins, 0);
    a.PlayGUIAnimation(GUIAnimType::MoveToLocalPos, glm::vec3(40, 0, 0), {std::string("ignored"), false});
    EXPECT_FALSE(a.isResetPos) << "the second entry is a bool";
    RunToEnd(a);
    EXPECT_NEAR(X(a), 40, 1e-3f);
    a.PlayGUIAnimation(GUIAnimType::Gradient, 1.0f, {});
    EXPECT_FALSE(Running(a));
}

TEST(GeneralFloatFormat, ShortestRoundTrip) {
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},    {1.5f, "1.5"},           {100, "100"},    {-2.25f, "-2.25"}, {1.0f / 3, "0.33333334"},
        {1e-7f, "1E-07"}, {123456.7f, "123456.7"}, {3e20f, "3E+20"}};
    for (auto [value, text] : cases) EXPECT_EQ(Velkin::GUI::FormatGeneralFloat(value), text);
}

} // namespace
} // namespace paneltest
