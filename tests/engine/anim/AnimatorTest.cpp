#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/data/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/object/Transform.h"

namespace engine {
namespace {

constexpr double FRAME = 0.05; // 20 frames a second keeps the arithmetic exact enough

// "Box" rests at x = 0 in Idle and slides to x = 10 over Slide's second; Pop
// scales it (a second clip property) and loops.
const char* CONTROLLER = R"({
  "parameters": [{"name": "go", "type": "trigger"}, {"name": "isOpen", "type": "bool"},
                 {"name": "level", "type": "int", "default": 2}, {"name": "tilt", "type": "float", "default": 0.5}],
  "layers": [{"name": "Base", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": {"length": 1, "loop": true,
                                "curves": [{"path": "Box", "property": "localPosition.x", "curve": {"keys": [[0, 0], [1, 0]]}}]}},
      {"name": "Slide", "clip": {"length": 1,
                                 "curves": [{"path": "Box", "property": "localPosition.x", "curve": {"keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}}]}},
      {"name": "Fast", "speed": 2, "clip": {"length": 1,
                                 "curves": [{"path": "Box", "property": "localPosition.x", "curve": {"keys": [[0, 100, 0, 0], [1, 100, 0, 0]]}}]}},
      {"name": "Open"}, {"name": "Low"}, {"name": "Tilted"}],
    "transitions": [
      {"from": "Idle", "to": "Slide", "conditions": [{"parameter": "go", "mode": "if"}]},
      {"from": "Slide", "to": "Fast", "exitTime": 1, "duration": 0.5},
      {"from": "Idle", "to": "Open", "conditions": [{"parameter": "isOpen", "mode": "if"}]},
      {"from": "any", "to": "Low", "conditions": [{"parameter": "level", "mode": "less", "threshold": 0}]},
      {"from": "Idle", "to": "Tilted", "conditions": [{"parameter": "tilt", "mode": "greater", "threshold": 0.9}]}]}]})";

std::shared_ptr<AnimatorController> Controller(const char* text) {
    std::string why;
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(text), why);
    EXPECT_TRUE(controller) << why;
    return controller;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimationSystem::Install(runtime);
        GameObject& root = runtime.GetScene().CreateGameObject("Root");
        box = &runtime.GetScene().CreateGameObject("Box", &root.GetTransform()).GetTransform();
        animator = root.AddComponent<Animator>();
        animator->SetController(Controller(CONTROLLER));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.RunFrame(FRAME);
    }
    float X() const { return box->LocalPosition().x; }

    Runtime runtime;
    Transform* box = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsUsedUp) {
    Frames(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("go");
    EXPECT_TRUE(animator->IsTriggerSet("go"));
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Slide");
    EXPECT_FALSE(animator->IsTriggerSet("go")) << "the transition consumes the trigger";
    Frames(10); // half a second into Slide
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.5f, 1e-5f);

    animator->SetTrigger("go");
    animator->ResetTrigger("go");
    EXPECT_FALSE(animator->IsTriggerSet("go"));
}

TEST_F(AnimatorTest, ExitTimeStartsACrossFadeThatBlendsTheTwoClips) {
    animator->Play("Slide", 0, 0.0f);
    Frames(20); // normalised time reaches 1: the exit-time transition begins
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->NextStateName(), "Fast");
    Frames(5); // a quarter second of a half-second fade: halfway from Slide's 10 to Fast's 100
    EXPECT_NEAR(X(), 55.0f, 1e-2f);
    Frames(5);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Fast");
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 1.0f, 1e-5f) << "Fast ran at twice the speed during the fade";
    EXPECT_FLOAT_EQ(X(), 100.0f);
}

TEST_F(AnimatorTest, ConditionsOnEachParameterType) {
    struct Case {
        const char* name;
        void (*set)(Animator&);
        const char* expected;
    } cases[] = {
        {"bool if", [](Animator& a) { a.SetBool("isOpen", true); }, "Open"},
        {"int less than 0 from any state", [](Animator& a) { a.SetInteger("level", -1); }, "Low"},
        {"int at its threshold", [](Animator& a) { a.SetInteger("level", 0); }, "Idle"},
        {"float greater", [](Animator& a) { a.SetFloat("tilt", 0.95f); }, "Tilted"},
        {"float not greater", [](Animator& a) { a.SetFloat("tilt", 0.9f); }, "Idle"},
    };
    for (const Case& c : cases) {
        animator->ResetParameters();
        animator->Play("Idle", 0, 0.0f);
        c.set(*animator);
        Frames(1);
        EXPECT_EQ(animator->CurrentStateName(), c.expected) << c.name;
    }
    animator->ResetParameters();
    EXPECT_EQ(animator->GetInteger("level"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("tilt"), 0.5f);
    EXPECT_FALSE(animator->GetBool("isOpen"));
}

TEST_F(AnimatorTest, SpeedPlaybackTimeAndPlayAtANormalisedTime) {
    animator->Play("Slide", 0, 0.25f);
    Frames(1);
    EXPECT_NEAR(X(), 3.0f, 1e-4f) << "0.25 + one frame of 0.05";
    animator->SetSpeed(0.0f);
    Frames(5);
    EXPECT_NEAR(X(), 3.0f, 1e-4f) << "speed 0 freezes";
    animator->SetSpeed(-1.0f);
    Frames(2);
    EXPECT_NEAR(X(), 2.0f, 1e-4f) << "negative speed plays backwards";
    animator->SetSpeed(1.0f);
    animator->SetPlaybackTime(0.6f);
    EXPECT_FLOAT_EQ(animator->PlaybackTime(), 0.6f);
    Frames(1);
    EXPECT_NEAR(X(), 6.5f, 1e-4f);

    ScopedLogCapture log;
    animator->Play("Nowhere", 0, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no state \"Nowhere\""), 1);
    EXPECT_EQ(animator->CurrentStateName(), "Slide") << "an unknown state changes nothing";
}

TEST_F(AnimatorTest, RunsOnGameTimeOnlyWhileActiveAndEnabled) {
    animator->Play("Slide", 0, 0.0f);
    animator->SetEnabled(false);
    Frames(4);
    EXPECT_EQ(X(), 0.0f);
    animator->SetEnabled(true);
    Time::SetTimeScale(0.0f);
    Frames(4);
    EXPECT_EQ(X(), 0.0f) << "time scale 0 stops it";
    Time::SetTimeScale(1.0f);
    Frames(4);
    EXPECT_NEAR(X(), 2.0f, 1e-4f);
    animator->GetGameObject().SetActive(false);
    Frames(4);
    EXPECT_NEAR(animator->PlaybackTime(), 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, ParametersOfAnotherTypeOrNameWarnAndChangeNothing) {
    ScopedLogCapture log;
    animator->SetBool("level", true);
    animator->SetFloat("missing", 1.0f);
    animator->SetTrigger("isOpen");
    EXPECT_EQ(log.Count(LogLevel::Warning, "no bool parameter"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no float parameter"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no trigger parameter"), 1);
    EXPECT_EQ(animator->GetInteger("level"), 2);
    EXPECT_FALSE(animator->GetBool("isOpen"));
    EXPECT_TRUE(animator->HasParameter("tilt"));
    EXPECT_FALSE(animator->HasParameter("Tilt"));

    Animator& bare = *runtime.GetScene().CreateGameObject("Bare").AddComponent<Animator>();
    bare.SetTrigger("go"); // warns, no crash
    Frames(1);
    EXPECT_FALSE(bare.HasController());
    EXPECT_TRUE(bare.Parameters().empty());
}

TEST(AnimatorController, BrokenAssetsNameTheMemberAtFault) {
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {R"({"layers": []})", "layers: expected a list of at least one layer"},
        {R"({"parameters": [{"name": "a", "type": "vector"}], "layers": [{"states": [{"name": "S"}]}]})", "parameters[0].type"},
        {R"({"parameters": [{"name": "a", "type": "bool"}, {"name": "a", "type": "int"}], "layers": [{"states": [{"name": "S"}]}]})",
         "parameters[1].name: a second parameter"},
        {R"({"layers": [{"states": [{"name": "S"}], "defaultState": "T"}]})", "layers[0].defaultState: no state \"T\""},
        {R"({"layers": [{"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S"}]}]})",
         "layers[0].transitions[0]: needs conditions or an exit time"},
        {R"({"layers": [{"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "p", "mode": "if"}]}]}]})",
         "conditions[0].parameter: no parameter \"p\""},
        {R"({"parameters": [{"name": "f", "type": "float"}], "layers": [{"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "f", "mode": "equals"}]}]}]})",
         "\"equals\" does not apply to parameter \"f\""},
        {R"({"layers": [{"states": [{"name": "S", "clip": "Nowhere/Clip"}]}]})",
         "layers[0].states[0].clip: no clip at \"Nowhere/Clip\""},
        {R"({"layers": [{"states": [{"name": "S", "clip": {"curves": []}}]}]})", "states[0].clip: \"length\""},
        {R"({"layer": []})", "unknown member \"layer\""},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(c.json), why)) << c.json;
        EXPECT_NE(why.find(c.fragment), std::string::npos) << why;
    }
}

TEST(AnimationComponent, LoopingClipsWrapAndOthersHoldTheirLastSample) {
    Runtime runtime;
    AnimationSystem::Install(runtime);
    GameObject& o = runtime.GetScene().CreateGameObject("O");
    auto* animation = o.AddComponent<Animation>();
    std::string why;
    auto once = AnimationClip::FromJson(
        nlohmann::json::parse(
            R"({"length": 1, "curves": [{"property": "localScale.y", "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]})"),
        why);
    auto loop = AnimationClip::FromJson(
        nlohmann::json::parse(
            R"({"length": 1, "loop": true, "curves": [{"property": "localScale.y", "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]})"),
        why);
    animation->AddClip(once, "once");
    animation->AddClip(loop, "loop");
    ASSERT_TRUE(animation->Play("once"));
    for (int i = 0; i < 30; ++i) runtime.RunFrame(0.05);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().y, 1.0f);
    EXPECT_FALSE(animation->IsPlaying());
    ASSERT_TRUE(animation->Play("loop"));
    for (int i = 0; i < 25; ++i) runtime.RunFrame(0.05);
    EXPECT_NEAR(o.GetTransform().LocalScale().y, 0.25f, 1e-4f);
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_FALSE(animation->Play("missing"));
}

} // namespace
} // namespace engine
