// ComponentExtensions' animator operations: which animators each one touches.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/utilities/ComponentExtensions.h"
#include "engine/anim/Animator.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"

namespace {

std::shared_ptr<engine::AnimatorController> BadgeController() {
    std::string why;
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "isOpen", "type": "bool"}, {"name": "pulse", "type": "trigger"},
                       {"name": "tilt", "type": "float"}],
        "layers": [{"states": [{"name": "Idle"}, {"name": "Open"}]}]})"),
                                                           why);
    EXPECT_TRUE(controller) << why;
    return controller;
}

// Four animators: usable; disabled; on an inactive object; without a controller;
// plus a null entry and one whose object was destroyed.
class AnimatorOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto controller = BadgeController();
        auto make = [&](const char* name, bool hasController) {
            auto* a = runtime.GetScene().CreateGameObject(name).AddComponent<engine::Animator>();
            if (hasController) a->SetController(controller);
            return a;
        };
        usable = make("Usable", true);
        disabled = make("Disabled", true);
        disabled->SetEnabled(false);
        inactive = make("Inactive", true);
        inactive->GetGameObject().SetActive(false);
        bare = make("Bare", false);
        engine::Animator* doomed = make("Doomed", true);
        list = {usable, disabled, inactive, bare, nullptr, doomed};
        engine::DestroyImmediate(doomed->GetGameObject());
        ASSERT_EQ(list[5].Get(), nullptr);
    }

    engine::Runtime runtime;
    engine::Animator *usable, *disabled, *inactive, *bare;
    ComponentExtensions::Animators list;
};

TEST_F(AnimatorOperationsTest, ParameterOperationsReachOnlyUsableAnimatorsThatHaveTheKey) {
    EXPECT_EQ(&ComponentExtensions::SetBool(list, "isOpen", true), &list) << "returns the list for chaining";
    ComponentExtensions::SetFloat(list, "tilt", 0.75f);
    ComponentExtensions::SetTrigger(list, "pulse");
    ComponentExtensions::SetBool(list, "noSuchKey", true); // no animator has it: nothing, and no warning needed

    EXPECT_TRUE(usable->GetBool("isOpen"));
    EXPECT_FLOAT_EQ(usable->GetFloat("tilt"), 0.75f);
    EXPECT_TRUE(usable->IsTriggerSet("pulse"));
    for (engine::Animator* other : {disabled, inactive}) {
        EXPECT_FALSE(other->GetBool("isOpen")) << other->GetGameObject().Name();
        EXPECT_FLOAT_EQ(other->GetFloat("tilt"), 0.0f);
        EXPECT_FALSE(other->IsTriggerSet("pulse"));
    }
    ComponentExtensions::ResetTrigger(list, "pulse");
    EXPECT_FALSE(usable->IsTriggerSet("pulse"));

    EXPECT_TRUE(ComponentExtensions::HasParameter(usable, "pulse"));
    EXPECT_TRUE(ComponentExtensions::HasParameter(disabled, "pulse")) << "HasParameter does not ask for usability";
    EXPECT_FALSE(ComponentExtensions::HasParameter(usable, "Pulse"));
    EXPECT_FALSE(ComponentExtensions::HasParameter(bare, "pulse"));
    EXPECT_FALSE(ComponentExtensions::HasParameter(nullptr, "pulse"));
}

TEST_F(AnimatorOperationsTest, SpeedPlaybackTimeAndPlayAtTimeHaveTheirOwnRules) {
    ComponentExtensions::SetSpeed(list, 3.0f);
    ComponentExtensions::PlayBackTime(list, 0.4f);
    ComponentExtensions::PlayAtTime(list, "Open", 0.5f);

    struct Row {
        engine::Animator* animator;
        float speed;       // active and enabled, controller or not
        float playback;    // the same rule; PlayAtTime then moves state and time where a controller exists
        const char* state; // controller needed, activity not
    } rows[] = {
        {usable, 3.0f, 0.5f, "Open"},
        {disabled, 1.0f, 0.5f, "Open"},
        {inactive, 1.0f, 0.5f, "Open"},
        {bare, 3.0f, 0.0f, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.animator->GetGameObject().Name());
        EXPECT_FLOAT_EQ(r.animator->Speed(), r.speed);
        EXPECT_FLOAT_EQ(r.animator->PlaybackTime(), r.playback);
        EXPECT_EQ(r.animator->CurrentStateName(), r.state);
    }
    ComponentExtensions::PlayBackTime(list, 0.25f);
    EXPECT_FLOAT_EQ(usable->PlaybackTime(), 0.25f);
    EXPECT_FLOAT_EQ(disabled->PlaybackTime(), 0.5f) << "playback time needs an active, enabled animator";
}

} // namespace
