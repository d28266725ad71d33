// Panel show and hide transitions: scripted poses along the curves, clips, and
// the element animations they start and end.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "PanelWorld.h"
#include "engine/object/Screen.h"
#include "engine/data/Log.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "panels/GUIAnimation.h"

namespace paneltest {
namespace {

using engine::AnimationCurve;
using Calls = std::vector<std::string>;

class TransitionTest : public PanelWorld {};

constexpr float EPS = 1e-3f;

TEST_F(TransitionTest, HorizontalShowStartsOneScreenToTheRightInsideTheCallAndEndsExactlyAtRest) {
    auto& handler = MakeHandler(Template(), GUIAnimationType::Scripting, GUIAnimShowHide::MoveHorizontal,
                                AnimationCurve::Linear(0, 1, 0.5f, 0));
    handler.Show({});
    const float width = static_cast<float>(engine::Screen::Width());
    engine::Transform& a = Child(handler, "A");
    engine::Transform& b = Child(handler, "B");
    EXPECT_NEAR(a.LocalPosition().x, 10 + width, EPS) << "the first pose is set inside Show";
    EXPECT_NEAR(b.LocalPosition().x, -30 + width, EPS);
    EXPECT_NEAR(a.LocalPosition().y, 20, EPS);
    EXPECT_EQ(Child(handler, "Plain").LocalPosition(), glm::vec3(5, 5, 5)) << "plain children are not posed";

    float previous = a.LocalPosition().x;
    int moves = 0;
    while (handler.status == GUIStatus::Showing && moves < 100) {
        Frames(1);
        EXPECT_LE(a.LocalPosition().x, previous + EPS);
        previous = a.LocalPosition().x;
        ++moves;
    }
    EXPECT_GE(moves, 28) << "about half a second of 60 Hz frames";
    EXPECT_LE(moves, 34);
    EXPECT_EQ(a.LocalPosition(), glm::vec3(10, 20, 0));
    EXPECT_EQ(b.LocalPosition(), glm::vec3(-30, 40, 0));
    EXPECT_EQ(Take(handler), (Calls{"Show", "BeginShowing", "EndShowing@Showing"})) << "the end event, then Showed";
    EXPECT_EQ(handler.status, GUIStatus::Showed);
}

TEST_F(TransitionTest, SlidesMoveOneScreenInCanvasUnitsAtAnySizeAndScale) {
    // A canvas scaled for a 1080 x 1920 layout: its children's positions are canvas units.
    std::string scaled = PANEL_TEMPLATE;
    scaled.replace(scaled.find(R"({"type": "Canvas"})"), 18,
                   R"({"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "screenMatchMode": 1})");
    struct Size {
        int width, height;
        float unitsWide, unitsHigh; ///< the screen in canvas units
    };
    for (Size size : {Size{540, 960, 1080, 1920}, Size{1080, 1920, 1080, 1920}, Size{1280, 400, 6144, 1920}}) {
        SCOPED_TRACE(size.width);
        for (GUIAnimShowHide move : {GUIAnimShowHide::MoveHorizontal, GUIAnimShowHide::MoveVertical}) {
            TearDown();
            SetUp();
            engine::Screen::SetSize(size.width, size.height);
            auto& handler =
                MakeHandler(Template(scaled), GUIAnimationType::Scripting, move, AnimationCurve::Linear(0, 1, 0.5f, 0));
            handler.Show({});
            glm::vec3 a = Child(handler, "A").LocalPosition();
            if (move == GUIAnimShowHide::MoveHorizontal)
                EXPECT_NEAR(a.x, 10 + size.unitsWide, 0.5f) << "one screen to the right";
            else
                EXPECT_NEAR(a.y, 20 + size.unitsHigh, 0.5f) << "one screen up";
        }
    }
}

TEST_F(TransitionTest, HorizontalHideSlidesAwayThenSnapsBackAsThePanelGoes) {
    auto& handler = MakeHandler(Template(), GUIAnimationType::None, GUIAnimShowHide::Direct, {}, GUIAnimShowHide::MoveHorizontal,
                                AnimationCurve::Linear(0, 0, 0.5f, 1));
    handler.guiAnimType = GUIAnimationType::Scripting;
    handler.Show({});
    ASSERT_EQ(handler.status, GUIStatus::Showed);
    handler.Hide({});
    engine::Transform& a = Child(handler, "A");
    EXPECT_NEAR(a.LocalPosition().x, 10, EPS);
    Frames(20);
    EXPECT_GT(a.LocalPosition().x, 10 + 0.4f * engine::Screen::Width());
    EXPECT_TRUE(handler.guiObject->ActiveSelf());
    RunWhile(handler, GUIStatus::Hiding);
    EXPECT_EQ(handler.status, GUIStatus::Hidden);
    EXPECT_FALSE(handler.guiObject->ActiveSelf());
    EXPECT_EQ(a.LocalPosition(), glm::vec3(10, 20, 0)) << "the next show starts from the resting layout";
}

TEST_F(TransitionTest, ZoomShowGrowsFromNothingToTheRestingScale) {
    auto& handler =
        MakeHandler(Template(), GUIAnimationType::Scripting, GUIAnimShowHide::Zoom, AnimationCurve::Linear(0, 0, 0.3f, 1));
    handler.Show({});
    engine::Transform& b = Child(handler, "B");
    EXPECT_EQ(b.LocalScale(), glm::vec3(0));
    Frames(10);
    EXPECT_GT(b.LocalScale().x, 0.5f);
    EXPECT_LT(b.LocalScale().x, 2.0f);
    EXPECT_NEAR(b.LocalScale().z, b.LocalScale().x / 2, EPS) << "each axis times its own resting value";
    RunWhile(handler, GUIStatus::Showing);
    EXPECT_EQ(b.LocalScale(), glm::vec3(2, 2, 1));
}

TEST_F(TransitionTest, RotationModesTurnAboutTheirAxisFromTheRestingAngles) {
    const std::pair<GUIAnimShowHide, glm::vec3> modes[] = {
        {GUIAnimShowHide::RotateX, {90, 0, 0}}, {GUIAnimShowHide::RotateY, {0, 90, 0}}, {GUIAnimShowHide::RotateZ, {0, 0, 90}}};
    for (auto [mode, full] : modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        TearDown();
        SetUp();
        auto& handler = MakeHandler(Template(), GUIAnimationType::Scripting, mode, AnimationCurve::Linear(0, 0.5f, 0.2f, 0));
        handler.Show({});
        glm::vec3 expected = glm::vec3(0, 0, 0) + full * 0.5f;
        glm::quat pose = Child(handler, "A").LocalRotation();
        glm::quat want = engine::Transform::EulerToQuat(expected);
        EXPECT_NEAR(std::abs(glm::dot(pose, want)), 1.0f, 1e-4f);
        RunWhile(handler, GUIStatus::Showing);
        EXPECT_NEAR(Child(handler, "B").LocalEulerAngles().z, 10, 1e-3f);
        EXPECT_NEAR(Child(handler, "A").LocalEulerAngles().x, 0, 1e-3f);
    }
}

TEST_F(TransitionTest, CurveWithALateFirstKeyLastsItsSpanButIsSampledFromTimeZero) {
    AnimationCurve curve({engine::Keyframe{0.2f, 1, 0, 0}, engine::Keyframe{0.7f, 0, 0, 0}});
    auto& handler = MakeHandler(Template(), GUIAnimationType::Scripting, GUIAnimShowHide::MoveHorizontal, curve);
    handler.Show({});
    EXPECT_NEAR(Child(handler, "A").LocalPosition().x, 10 + engine::Screen::Width(), EPS) << "curve(0): the first key";
    int frames = 0;
    while (handler.status == GUIStatus::Showing && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 28);
    EXPECT_LE(frames, 34) << "0.5 s, the span from the first key to the last";
}

TEST_F(TransitionTest, DirectModeCompletesInsideTheCall) {
    auto& handler = MakeHandler(Template(), GUIAnimationType::Scripting, GUIAnimShowHide::Direct, {});
    EXPECT_TRUE(handler.Show({}));
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_EQ(Take(handler), (Calls{"Show", "BeginShowing", "EndShowing@Showing"}));
}

TEST_F(TransitionTest, ACurveOfOneKeyShowsAndHidesAtOnceLikeADirectOne) {
    auto& handler = MakeHandler(Template(), GUIAnimationType::Scripting, GUIAnimShowHide::Zoom,
                                AnimationCurve({engine::Keyframe{0, 0.5f, 0, 0}}), GUIAnimShowHide::Zoom,
                                AnimationCurve({engine::Keyframe{0, 0.5f, 0, 0}}));
    handler.Show({});
    EXPECT_EQ(handler.status, GUIStatus::Showed) << "not Showing for ever";
    EXPECT_EQ(Take(handler), (Calls{"Show", "BeginShowing", "EndShowing@Showing"}));
    EXPECT_EQ(Child(handler, "A").LocalScale(), glm::vec3(1.0f)) << "no pose from a curve without length";
    handler.Hide({});
    EXPECT_EQ(handler.status, GUIStatus::Hidden);
    EXPECT_EQ(Take(handler), (Calls{"BeginHidding", "EndHidding@Hiding", "Hide"}));
}

TEST_F(TransitionTest, ChildrenAddedSinceInitTurnTheScriptedPosesOffButTheShowStillEnds) {
    auto& handler = MakeHandler(Template(), GUIAnimationType::Scripting, GUIAnimShowHide::MoveHorizontal,
                                AnimationCurve::Linear(0, 1, 0.2f, 0));
    handler.Init();
    runtime->GetScene().CreateGameObject("Extra", &handler.guiObject->GetTransform(), true);
    handler.Show({});
    EXPECT_EQ(Child(handler, "A").LocalPosition(), glm::vec3(10, 20, 0));
    EXPECT_EQ(handler.status, GUIStatus::Showed) << "no timed part: straight to the end";
    EXPECT_EQ(Take(handler), (Calls{"Show", "BeginShowing", "EndShowing@Showing"}));
}

TEST_F(TransitionTest, ShowReversingAHideRestartsFromTheShowCurvesFirstValue) {
    auto& handler = MakeHandler(Template(), GUIAnimationType::Scripting, GUIAnimShowHide::MoveHorizontal,
                                AnimationCurve::Linear(0, 1, 0.4f, 0), GUIAnimShowHide::MoveHorizontal,
                                AnimationCurve::Linear(0, 0, 0.4f, 1));
    handler.Show({});
    RunWhile(handler, GUIStatus::Showing);
    handler.Hide({});
    Frames(10);
    Take(handler);
    handler.Show({});
    EXPECT_NEAR(Child(handler, "A").LocalPosition().x, 10 + engine::Screen::Width(), EPS);
    RunWhile(handler, GUIStatus::Showing);
    EXPECT_EQ(Take(handler), (Calls{"Show", "BeginShowing", "EndShowing@Showing"})) << "no end of the stopped hide";
    EXPECT_EQ(Child(handler, "A").LocalPosition(), glm::vec3(10, 20, 0));
}

// --- Clips ------------------------------------------------------------------------

const char* CLIP_PANEL = R"({
  "name": "Panel", "rectTransform": {},
  "components": [{"type": "Canvas"}, {"type": "Animation"},
                 {"type": "RecordingPanel", "animController": {"ref": "", "component": "Animation"}}],
  "children": [{"name": "A", "rectTransform": {}}]})";

std::shared_ptr<engine::AnimationClip> Clip(const char* json) {
    std::string why;
    auto clip = engine::AnimationClip::FromJson(nlohmann::json::parse(json), why);
    EXPECT_TRUE(clip) << why;
    return clip;
}

TEST_F(TransitionTest, ClipShowPlaysItsClipAndEndsAfterTheClipsLength) {
    auto& handler = MakeHandler(Template(CLIP_PANEL), GUIAnimationType::AnimationClip);
    handler.showAnimClip = Clip(R"({"length": 0.3, "curves": [{"path": "A", "property": "localScale.x",
                                     "curve": {"keys": [[0, 0, 0, 0], [0.3, 1, 0, 0]]}}]})");
    handler.Show({});
    auto* controller = Content(handler)->animController.Get();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->GetClip("showAnimClip"), nullptr) << "Init registers the clip by name";
    EXPECT_EQ(controller->GetClip("hideAnimClip"), nullptr);
    EXPECT_EQ(controller->clip, handler.showAnimClip);
    EXPECT_EQ(Child(handler, "A").LocalScale().x, 0);
    Frames(9);
    EXPECT_EQ(handler.status, GUIStatus::Showing);
    EXPECT_GT(Child(handler, "A").LocalScale().x, 0.3f);
    Frames(12);
    EXPECT_EQ(handler.status, GUIStatus::Showed);
    EXPECT_EQ(Child(handler, "A").LocalScale().x, 1);
}

TEST_F(TransitionTest, ClipHideWithoutAClipCompletesInsideTheCall) {
    auto& handler = MakeHandler(Template(CLIP_PANEL), GUIAnimationType::AnimationClip);
    handler.Show({});
    EXPECT_EQ(handler.status, GUIStatus::Showed) << "no show clip either";
    handler.Hide({});
    EXPECT_EQ(handler.status, GUIStatus::Hidden);
    EXPECT_FALSE(handler.guiObject->ActiveSelf());
}

TEST_F(TransitionTest, BrokenClipFilesAreRefusedWithTheReason) {
    std::string why;
    EXPECT_FALSE(engine::AnimationClip::FromJson(nlohmann::json::parse(R"({"curves": []})"), why));
    EXPECT_NE(why.find("length"), std::string::npos) << why;
    EXPECT_FALSE(engine::AnimationClip::FromJson(
        nlohmann::json::parse(R"({"length": 1, "curves": [{"property": "colour", "curve": {"keys": []}}]})"), why));
    EXPECT_NE(why.find("curves[0].property"), std::string::npos) << why;
}

// --- Element animations at shows and hides ----------------------------------------

const char* ANIMATED_PANEL = R"({
  "name": "Panel", "rectTransform": {},
  "components": [{"type": "Canvas"}, {"type": "RecordingPanel"}],
  "children": [{"name": "Card", "rectTransform": {}, "children": [
    {"name": "Auto", "rectTransform": {}, "components": [{"type": "GUIAnimation", "autoPlay": true, "animType": 1,
      "moveDistance": 100, "playType": 2, "animCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]},
    {"name": "Manual", "rectTransform": {}, "components": [{"type": "GUIAnimation", "animType": 1,
      "moveDistance": 100, "playType": 2, "animCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]}]}]})";

TEST_F(TransitionTest, AutoPlayAnimationsStartAtEveryShowAndAllAreForceEndedBeforeTheContentsHide) {
    // Element animations start in the transition routine; Direct runs it to its end inside Show.
    auto& handler = MakeHandler(Template(ANIMATED_PANEL), GUIAnimationType::Scripting, GUIAnimShowHide::Direct, {},
                                GUIAnimShowHide::Direct, {});
    handler.Show({});
    auto* autoPlayed = Child(handler, "Card/Auto").GetComponent<Velkin::GUI::GUIAnimation>();
    auto* manual = Child(handler, "Card/Manual").GetComponent<Velkin::GUI::GUIAnimation>();
    EXPECT_TRUE(autoPlayed->updateAnim);
    EXPECT_FALSE(manual->updateAnim);
    manual->PlayGUIAnimation({});
    Frames(20);
    EXPECT_GT(Child(handler, "Card/Auto").LocalPosition().x, 20);
    int endsBeforeHide = 0;
    autoPlayed->AnimationEndEvent.AddListener([&] {
        const auto& calls = Content(handler)->calls;
        if (std::find(calls.begin(), calls.end(), "Hide") == calls.end()) ++endsBeforeHide;
    });
    Take(handler);
    handler.Hide({});
    EXPECT_EQ(endsBeforeHide, 1);
    EXPECT_FALSE(autoPlayed->updateAnim);
    EXPECT_FALSE(manual->updateAnim);
    EXPECT_EQ(Child(handler, "Card/Auto").LocalPosition().x, 0) << "force-ended back to rest";
    EXPECT_EQ(Child(handler, "Card/Manual").LocalPosition().x, 0);
    handler.Show({});
    EXPECT_TRUE(autoPlayed->updateAnim) << "started again by the next show";
    EXPECT_FALSE(manual->updateAnim);
}

} // namespace
} // namespace paneltest
