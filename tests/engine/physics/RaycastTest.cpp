// Ray tests against one collider: distances, normals, scale and rotation, rays
// that start inside, and colliders that are part of a body.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/data/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physicstest;

namespace {

struct RayCase {
    const char* name;
    std::function<Collider&(Scene&)> build;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    bool hits;
    float distance;
    glm::vec3 normal;
    float tolerance;
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, HitsAtTheSurfaceOrNotAtAll) {
    const RayCase& c = GetParam();
    Collider& target = c.build(GetScene());
    // A second collider in the way must not matter: the ray tests one collider only.
    StaticBox(GetScene(), "InTheWay", c.origin + glm::normalize(c.direction) * 0.5f, {0.2f, 0.2f, 0.2f});
    RaycastHit hit;
    bool result = Physics::Raycast(target, c.origin, c.direction, c.maxDistance, hit);
    ASSERT_EQ(result, c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(hit.distance, c.distance, c.tolerance);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.direction) * hit.distance), 0.0f, 1e-4f);
    EXPECT_EQ(hit.collider.Get(), &target);
}

Collider& UnitBox(Scene& s) { return StaticBox(s, "Box", {0, 0, 0}, {2, 2, 2}); }

Collider& ScaledBox(Scene& s) {
    BoxCollider& box = StaticBox(s, "Box", {0, 0, 0}, {1, 1, 1});
    box.GetTransform().SetLocalScale({2, 1, 1});
    return box;
}

Collider& TurnedBox(Scene& s) {
    return StaticBox(s, "Box", {0, 0, 0}, {2, 2, 2}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
}

Collider& Sphere(Scene& s) {
    GameObject& o = s.CreateGameObject("Sphere");
    auto* sphere = o.AddComponent<SphereCollider>();
    sphere->SetRadius(1);
    sphere->SetCenter({0, 0, 1});
    return *sphere;
}

Collider& Capsule(Scene& s) {
    GameObject& o = s.CreateGameObject("Capsule");
    auto* capsule = o.AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3);
    capsule->SetDirection(1);
    return *capsule;
}

/// A wedge: its top face rises from y = 0 at x = 0 to y = 1 at x = 2.
Collider& Ramp(Scene& s) {
    GameObject& o = s.CreateGameObject("Ramp");
    auto* mesh = o.AddComponent<MeshCollider>();
    mesh->SetVertices({{0, 0, -1}, {2, 0, -1}, {2, 1, -1}, {0, 0, 1}, {2, 0, 1}, {2, 1, 1}});
    return *mesh;
}

/// A capsule that is part of a body, away from the body's centre of mass.
Collider& BodyCapsule(Scene& s) {
    Rigidbody& body = Body(s, "Body", {0, 0, 0});
    body.SetIsKinematic(true);
    CapsuleChild(body, "Other", {-2, 0, 0}, 0, 0.5f, 2);
    return CapsuleChild(body, "Target", {2, 0, 0}, 90, 0.25f, 2);
}

const float RAMP_NORMAL = 1.0f / std::sqrt(1.25f);

INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastTest,
    ::testing::Values(RayCase{"BoxFromAbove", UnitBox, {0, 5, 0}, {0, -1, 0}, 10, true, 4, {0, 1, 0}, 1e-4f},
                      RayCase{"BoxOutOfReach", UnitBox, {0, 5, 0}, {0, -1, 0}, 3.5f, false, 0, {}, 0},
                      RayCase{"BoxFromInside", UnitBox, {0, 0, 0}, {0, -1, 0}, 10, false, 0, {}, 0},
                      RayCase{"BoxPointingAway", UnitBox, {0, 5, 0}, {0, 1, 0}, 10, false, 0, {}, 0},
                      RayCase{"ScaledBox", ScaledBox, {5, 0, 0}, {-1, 0, 0}, 10, true, 4, {1, 0, 0}, 1e-4f},
                      RayCase{"TurnedBox",
                              TurnedBox,
                              {5, 0, 0},
                              {-1, 0, 0},
                              10,
                              true,
                              5 - 1 / std::cos(glm::radians(30.0f)),
                              {std::cos(glm::radians(30.0f)), 0, -0.5f},
                              1e-4f},
                      RayCase{"SphereWithCentreAndLongDirection", Sphere, {0, 0, -5}, {0, 0, 2}, 10, true, 5, {0, 0, -1}, 1e-4f},
                      RayCase{"SphereFromInside", Sphere, {0, 0, 1.5f}, {1, 0, 0}, 10, false, 0, {}, 0},
                      RayCase{"CapsuleCap", Capsule, {0, 5, 0}, {0, -1, 0}, 10, true, 3.5f, {0, 1, 0}, 1e-4f},
                      RayCase{"CapsuleSide", Capsule, {3, 0.5f, 0}, {-1, 0, 0}, 10, true, 2.5f, {1, 0, 0}, 1e-4f},
                      // The hull keeps a 1 cm margin outside its faces.
                      RayCase{"ConvexMesh",
                              Ramp,
                              {1, 5, 0},
                              {0, -1, 0},
                              10,
                              true,
                              4.5f - 0.01f / RAMP_NORMAL,
                              {-0.5f * RAMP_NORMAL, RAMP_NORMAL, 0},
                              1e-4f},
                      RayCase{"ColliderOfABody", BodyCapsule, {2, 5, 0}, {0, -1, 0}, 10, true, 4, {0, 1, 0}, 1e-4f}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

class RaycastRulesTest : public PhysicsTest {};

TEST_F(RaycastRulesTest, FollowsAMovedColliderAndIgnoresADisabledOne) {
    BoxCollider& box = StaticBox(GetScene(), "Box", {0, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    box.GetTransform().SetPosition({0, -1, 0});
    ASSERT_TRUE(Physics::Raycast(box, {0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f) << "moved before any step";
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(box, {0, 5, 0}, {0, -1, 0}, 10, hit));
}

TEST_F(RaycastRulesTest, NonFiniteRayIsRefusedWithAnError) {
    ScopedLogCapture capture;
    BoxCollider& box = StaticBox(GetScene(), "Box", {0, 0, 0}, {2, 2, 2});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(box, {0, std::nanf(""), 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(capture.Count(LogLevel::Error, "BoxCollider on 'Box'"), 1);
    EXPECT_TRUE(Physics::Raycast(box, {0, 5, 0}, {0, -1, 0}, INFINITY, hit)) << "an endless ray is fine";
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

} // namespace
