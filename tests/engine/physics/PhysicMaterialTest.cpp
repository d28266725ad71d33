// Physic materials: combine rules, the data-asset loader, templates that use
// the physics components, and friction/bounciness reaching the contacts.
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/EngineRegistration.h"
#include "engine/data/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

using namespace engine;
using namespace physicstest;

namespace {

using Mode = PhysicMaterialCombine;

struct CombineCase {
    float a;
    Mode modeA;
    float b;
    Mode modeB;
    float expected;
};

std::string CombineCaseName(const ::testing::TestParamInfo<CombineCase>& info) {
    static const char* const NAMES[] = {"Average", "Minimum", "Multiply", "Maximum"};
    return std::string(NAMES[static_cast<int>(info.param.modeA)]) + "With" + NAMES[static_cast<int>(info.param.modeB)];
}

class CombineTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineTest, TheStrongerModeOfTheTwoDecides) {
    const CombineCase& c = GetParam();
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(c.a, c.modeA, c.b, c.modeB), c.expected);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(c.b, c.modeB, c.a, c.modeA), c.expected) << "symmetric";
}

INSTANTIATE_TEST_SUITE_P(PhysicMaterial, CombineTest,
                         ::testing::Values(CombineCase{0.2f, Mode::Average, 0.6f, Mode::Average, 0.4f},
                                           CombineCase{0.2f, Mode::Minimum, 0.6f, Mode::Average, 0.2f},
                                           CombineCase{0.2f, Mode::Minimum, 0.6f, Mode::Multiply, 0.12f},
                                           CombineCase{0.2f, Mode::Maximum, 0.6f, Mode::Multiply, 0.6f},
                                           CombineCase{0.9f, Mode::Average, 0.1f, Mode::Maximum, 0.9f}),
                         CombineCaseName);

class PhysicMaterialAssetTest : public PhysicsTest {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        RegisterPhysicsComponents();
        Resources::SetRoot(dir.Path());
    }
    void TearDown() override { Resources::SetRoot(Resources::DefaultRoot()); }

    ::testsupport::TempDir dir;
};

TEST_F(PhysicMaterialAssetTest, LoadsFromJsonAndRefusesUnknownOrBadMembers) {
    dir.Write("Physics/Body.json",
              R"({"dynamicFriction": 0.2, "staticFriction": 0.3, "bounciness": 0.5,
                  "frictionCombine": "Minimum", "bounceCombine": 3})");
    auto body = Resources::Load<PhysicMaterial>("Physics/Body");
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->dynamicFriction, 0.2f);
    EXPECT_FLOAT_EQ(body->staticFriction, 0.3f);
    EXPECT_FLOAT_EQ(body->bounciness, 0.5f);
    EXPECT_EQ(body->frictionCombine, Mode::Minimum);
    EXPECT_EQ(body->bounceCombine, Mode::Maximum);
    EXPECT_EQ(body->ResourcePath(), "Physics/Body");
    EXPECT_EQ(Resources::Load<PhysicMaterial>("Physics/Body"), body) << "shared";

    ScopedLogCapture capture;
    dir.Write("Physics/Typo.json", R"({"friction": 0.2})");
    dir.Write("Physics/Negative.json", R"({"dynamicFriction": -1})");
    dir.Write("Physics/Mode.json", R"({"bounceCombine": "Loudest"})");
    dir.Write("Physics/Huge.json", R"({"dynamicFriction": 1e39})"); // a double, but infinity as a float
    EXPECT_FALSE(Resources::Load<PhysicMaterial>("Physics/Huge"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "Physics/Huge.json: field \"dynamicFriction\": beyond the range of a float"), 1);
    EXPECT_FALSE(Resources::Load<PhysicMaterial>("Physics/Typo"));
    EXPECT_FALSE(Resources::Load<PhysicMaterial>("Physics/Negative"));
    EXPECT_FALSE(Resources::Load<PhysicMaterial>("Physics/Mode"));
    EXPECT_FALSE(Resources::Load<PhysicMaterial>("Physics/Missing"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "Physics/Typo.json: field \"friction\""), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Physics/Negative.json: field \"dynamicFriction\""), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Physics/Mode.json: field \"bounceCombine\""), 1);
}

TEST_F(PhysicMaterialAssetTest, TemplatesBuildBodiesWithColliderFieldsAndMaterials) {
    dir.Write("Physics/Body.json", R"({"dynamicFriction": 0.1})");
    std::string why;
    auto prefab = Prefab::FromText(R"({
      "name": "Body", "transform": {"position": [0, 3, 0]},
      "components": [{"type": "Rigidbody", "mass": 2, "angularDrag": 0.5, "constraints": 8}],
      "children": [{"name": "Segment",
                    "components": [{"type": "CapsuleCollider", "radius": 0.1, "height": 0.5, "direction": 2,
                                    "center": [0, 0.5, 0], "material": {"asset": "Physics/Body"}}]},
                   {"name": "Coin", "tag": "Coin",
                    "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": true},
                                   {"type": "BoxCollider", "size": [1, 2, 3], "enabled": false},
                                   {"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]]}]}]
    })",
                                   "Body.json", why);
    ASSERT_TRUE(prefab) << why;
    GameObject* body = Instantiate(prefab);
    ASSERT_TRUE(body);
    auto* rb = body->GetComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_FLOAT_EQ(rb->Mass(), 2.0f);
    EXPECT_FLOAT_EQ(rb->AngularDrag(), 0.5f);
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezePositionZ);
    auto* capsule = body->GetComponentInChildren<CapsuleCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.1f);
    EXPECT_FLOAT_EQ(capsule->Height(), 0.5f);
    EXPECT_EQ(capsule->Direction(), 2);
    EXPECT_EQ(capsule->Center(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(capsule->Material(), Resources::Load<PhysicMaterial>("Physics/Body"));
    EXPECT_EQ(capsule->AttachedRigidbody(), rb);
    EXPECT_TRUE(capsule->IsInWorld());
    auto* sphere = body->GetComponentInChildren<SphereCollider>();
    ASSERT_TRUE(sphere);
    EXPECT_TRUE(sphere->IsTrigger());
    auto* box = body->GetComponentInChildren<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Size(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(box->IsInWorld()) << "disabled in the template";
    auto* mesh = body->GetComponentInChildren<MeshCollider>();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Vertices().size(), 4u);
    Steps(10);
    EXPECT_LT(body->GetTransform().Position().y, 3.0f) << "the instance simulates";
}

struct BounceCase {
    const char* name;
    std::function<Rigidbody&(Scene&)> make;
    bool bounces;
};

class BounceTest : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

std::shared_ptr<PhysicMaterial> Bouncy() {
    auto m = std::make_shared<PhysicMaterial>();
    m->bounciness = 1;
    m->bounceCombine = Mode::Maximum;
    return m;
}

TEST_P(BounceTest, BouncinessReachesTheContact) {
    StaticBox(GetScene(), "Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody& body = GetParam().make(GetScene());
    float speed = 0; // the highest upward speed
    for (int i = 0; i < 75; ++i) {
        Steps(1);
        speed = std::max(speed, body.Velocity().y);
    }
    if (GetParam().bounces)
        EXPECT_GT(speed, 4.0f) << "a drop from 2 m hits at about 6 m/s";
    else
        EXPECT_LT(speed, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(PhysicMaterial, BounceTest,
                         ::testing::Values(BounceCase{"Default",
                                                      [](Scene& s) -> Rigidbody& {
                                                          return SphereBody(s, "Ball", {0, 2.5f, 0}, 0.5f);
                                                      },
                                                      false},
                                           BounceCase{"Bouncy",
                                                      [](Scene& s) -> Rigidbody& {
                                                          Rigidbody& b = SphereBody(s, "Ball", {0, 2.5f, 0}, 0.5f);
                                                          b.GetGameObject().GetComponent<SphereCollider>()->SetMaterial(Bouncy());
                                                          return b;
                                                      },
                                                      true},
                                           // Hitting at about 1.7 m/s: below the 2 m/s bounce threshold.
                                           BounceCase{"BouncyButSlow",
                                                      [](Scene& s) -> Rigidbody& {
                                                          Rigidbody& b = SphereBody(s, "Ball", {0, 0.65f, 0}, 0.5f);
                                                          b.GetGameObject().GetComponent<SphereCollider>()->SetMaterial(Bouncy());
                                                          return b;
                                                      },
                                                      false},
                                           // The first collider has the default material; the one that lands is bouncy:
                                           // each contact takes the material of the compound child it touches.
                                           BounceCase{"BouncyChildOfACompound",
                                                      [](Scene& s) -> Rigidbody& {
                                                          Rigidbody& b = Body(s, "Body", {0, 2.5f, 0});
                                                          b.SetConstraints(RigidbodyConstraints::FreezeRotation);
                                                          GameObject& top = s.CreateGameObject("Top", &b.GetTransform());
                                                          top.GetTransform().SetLocalPosition({0, 1, 0});
                                                          top.AddComponent<SphereCollider>()->SetRadius(0.3f);
                                                          GameObject& foot = s.CreateGameObject("Foot", &b.GetTransform());
                                                          auto* sphere = foot.AddComponent<SphereCollider>();
                                                          sphere->SetRadius(0.3f);
                                                          sphere->SetMaterial(Bouncy());
                                                          return b;
                                                      },
                                                      true}),
                         [](const ::testing::TestParamInfo<BounceCase>& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float friction;
    Mode mode;
    bool slides;
};

class FrictionTest : public PhysicsTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(FrictionTest, FrictionReachesTheContact) {
    const float angle = 20; // tan 20° = 0.36: the default friction 0.6 holds a box
    StaticBox(GetScene(), "Slope", {0, 0, 0}, {20, 1, 4}, AboutZ(angle));
    glm::vec3 up = AboutZ(angle) * glm::vec3(0, 1, 0);
    Rigidbody& box = Body(GetScene(), "Box", up * 1.02f);
    box.GetTransform().SetRotation(AboutZ(angle));
    auto* collider = box.GetGameObject().AddComponent<BoxCollider>();
    auto material = std::make_shared<PhysicMaterial>();
    material->dynamicFriction = GetParam().friction;
    material->frictionCombine = GetParam().mode;
    collider->SetMaterial(material);
    Steps(10);
    glm::vec3 start = box.GetTransform().Position();
    Steps(50);
    float travelled = glm::distance(box.GetTransform().Position(), start);
    if (GetParam().slides)
        EXPECT_GT(travelled, 0.2f);
    else
        EXPECT_LT(travelled, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(PhysicMaterial, FrictionTest,
                         ::testing::Values(SlopeCase{"AverageWithTheDefault", 0.6f, Mode::Average, false},
                                           SlopeCase{"MinimumOfZero", 0.0f, Mode::Minimum, true},
                                           SlopeCase{"AverageOfZeroAndDefault", 0.0f, Mode::Average, true}),
                         [](const ::testing::TestParamInfo<SlopeCase>& info) { return std::string(info.param.name); });

} // namespace
