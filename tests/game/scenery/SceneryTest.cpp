// Background towers: the grid, the rows for a spacing, the jitter and the height
// of every tower; the real templates build the start scene's field.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "Scripts/scenery/BackgroundController.h"
#include "Scripts/scenery/BackgroundStage.h"
#include "Scripts/scenery/RandomX.h"
#include "Scripts/scenery/SceneryRegistration.h"
#include "Scripts/scenery/Tower1.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/data/Random.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "Scripts/GameRegistration.h"

namespace {

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        RegisterSceneryTypes();
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
        engine::Random::InitState(1234);
    }
    /// A controller whose stage template has this spacing (and the real tower).
    BackgroundController& Controller(int distance) {
        std::string why;
        stage = engine::Prefab::FromText(
            R"({"name": "Stage", "components": [{"type": "BackgroundStage", "tower1": {"asset": "Prefabs/Scenery/Tower"}, "distance": )" +
                std::to_string(distance) + "}]}",
            "stage.json", why);
        engine::GameObject& o = runtime.GetScene().CreateGameObject("Background");
        o.GetTransform().SetPosition({5, 5, 5});
        auto* controller = o.AddComponent<BackgroundController>();
        controller->backgroundStage = stage;
        return *controller;
    }
    std::vector<Tower1*> Towers(BackgroundStage& s) { return s.GetComponentsInChildren<Tower1>(); }

    engine::Runtime runtime;
    std::shared_ptr<engine::Prefab> stage;
};

TEST_F(SceneryTest, DefaultSpacingMakesTwelveRowsOfTenJitteredTowers) {
    BackgroundController& controller = Controller(70);
    EXPECT_EQ(BackgroundController::Instance(), &controller);
    BackgroundStage* s = controller.CreateOneBackgoundStage();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTransform().Position(), glm::vec3(0.0f)) << "at the world origin, under the controller";
    EXPECT_EQ(s->GetTransform().Parent(), &controller.GetTransform());
    auto towers = Towers(*s);
    ASSERT_EQ(towers.size(), 120u);
    for (size_t k = 0; k < towers.size(); ++k) {
        int i = static_cast<int>(k) / 10, j = static_cast<int>(k) % 10 - 5;
        glm::vec3 p = towers[k]->GetTransform().LocalPosition();
        EXPECT_EQ(p.y, -300.0f);
        EXPECT_GE(p.x, j * 70 - 50.0f);
        EXPECT_LT(p.x, j * 70 + 50.0f);
        EXPECT_GE(p.z, i * 70 - 50.0f);
        EXPECT_LT(p.z, i * 70 + 50.0f);
        EXPECT_EQ(p.x, std::floor(p.x)) << "whole-unit jitter";
    }
    // First made on (-350, 0), last on (280, 770).
    EXPECT_NEAR(towers.front()->GetTransform().LocalPosition().x, -350, 50);
    EXPECT_NEAR(towers.back()->GetTransform().LocalPosition().z, 770, 50);
}

TEST_F(SceneryTest, EachTowersBodyStandsAtItsOwnSidewaysOffset) {
    BackgroundStage* s = Controller(70).CreateOneBackgoundStage();
    ASSERT_NE(s, nullptr);
    std::set<float> offsets;
    for (Tower1* tower : Towers(*s)) {
        engine::Transform* body = tower->GetTransform().Find("Body");
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->GetGameObject().GetComponent<RandomX>(), nullptr);
        glm::vec3 local = body->LocalPosition();
        EXPECT_LE(std::abs(local.x), 12.0f) << "within the template's maxX, whatever the tower's place";
        EXPECT_EQ(local.y, 0.0f);
        EXPECT_EQ(local.z, 0.0f);
        offsets.insert(local.x);
    }
    EXPECT_GT(offsets.size(), 50u) << "drawn per tower";
}

TEST_F(SceneryTest, RowsFollowTheSpacing) {
    struct Case {
        int distance;
        size_t towers;
    };
    for (const Case& c : {Case{800, 20}, Case{801, 10}, Case{5000, 10}, Case{400, 30}}) {
        BackgroundController& controller = Controller(c.distance);
        BackgroundStage* s = controller.CreateOneBackgoundStage();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Towers(*s).size(), c.towers) << "spacing " << c.distance;
        s->CreateBackgroundStage(-1.0f);
        EXPECT_EQ(Towers(*s).size(), c.towers + 10) << "a negative road still gets row 0 (truncated to 0)";
    }
}

TEST_F(SceneryTest, TheStartSceneTemplateBuildsTheFieldBeforeTheFirstFrame) {
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Scenery/Background");
    ASSERT_TRUE(prefab);
    engine::Random::InitState(1);
    engine::GameObject* a = engine::Instantiate(prefab, nullptr);
    runtime.RunFrame(1.0 / 60);
    auto first = a->GetComponentsInChildren<Tower1>();
    ASSERT_EQ(first.size(), 120u);
    engine::Random::InitState(2); // another run of the application: another seed
    engine::GameObject* b = engine::Instantiate(prefab, nullptr);
    runtime.RunFrame(1.0 / 60);
    auto second = b->GetComponentsInChildren<Tower1>();
    ASSERT_EQ(second.size(), 120u);
    int same = 0;
    for (size_t k = 0; k < first.size(); ++k)
        same += first[k]->GetTransform().LocalPosition() == second[k]->GetTransform().LocalPosition();
    EXPECT_LT(same, 10) << "different jitter";
}

} // namespace
