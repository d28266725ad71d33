// Capsules against boxes, the contact every run is made of: bodies come to rest
// on the surfaces themselves (not sunk into them, not floating above), whichever
// side is the capsule, on tilted boxes too, and a capsule started deep inside a
// box is pushed out onto it.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/object/GameObject.h"

using namespace engine;
using namespace physicstest;

namespace {

constexpr float RADIUS = 0.1f;
constexpr float TOLERANCE = 0.006f; // gravity sinks a resting body by about g·dt² a step before it is pushed out

struct RestCase {
    std::string name;
    /// Builds the scene and returns the body that falls and rests.
    std::function<Rigidbody&(Scene&)> build;
    /// Where the body's origin rests, along `axis` (a unit vector).
    glm::vec3 axis;
    float restingAt;
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class CapsuleBoxRestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(CapsuleBoxRestTest, TheBodyRestsOnTheSurface) {
    const RestCase& c = GetParam();
    Rigidbody& body = c.build(GetScene());
    Steps(150);
    EXPECT_LT(glm::length(body.Velocity()), 0.02f) << "the body has come to rest";
    EXPECT_NEAR(glm::dot(body.GetTransform().Position(), c.axis), c.restingAt, TOLERANCE);
}

/// A static box whose top face is at y = 0, 8 wide (x) and 4 deep (z).
BoxCollider& Floor(Scene& s, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    return StaticBox(s, "Floor", rotation * glm::vec3(0, -0.5f, 0), {8, 1, 4}, rotation);
}

Rigidbody& LyingCapsule(Scene& s, const glm::vec3& position, float degreesAboutZ = 0) {
    Rigidbody& body = Body(s, "Body", position);
    CapsuleChild(body, "Capsule", {0, 0, 0}, degreesAboutZ, RADIUS, 0.8f);
    return body;
}

const float EDGE_MARGIN = 0.04f;
const float TILT = 20.0f; // friction 0.6 holds a body on it (tan 20° = 0.36)
const glm::vec3 TILTED_UP = AboutZ(TILT) * glm::vec3(0, 1, 0);

INSTANTIATE_TEST_SUITE_P(
    Cases, CapsuleBoxRestTest,
    ::testing::Values(
        // Along the face: the side of the capsule on the top face.
        RestCase{"Lying",
                 [](Scene& s) -> Rigidbody& {
                     Floor(s);
                     return LyingCapsule(s, {0.3f, 0.4f, 0.2f});
                 },
                 {0, 1, 0},
                 RADIUS},
        // On end: the cap on the face.
        RestCase{"Standing",
                 [](Scene& s) -> Rigidbody& {
                     Floor(s);
                     Rigidbody& body = LyingCapsule(s, {0, 0.5f, 0}, 90);
                     body.SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY |
                                         RigidbodyConstraints::FreezeRotationZ);
                     return body;
                 },
                 {0, 1, 0},
                 0.4f},
        // A tilted box: the distance to its top face's plane.
        RestCase{"OnATiltedBox",
                 [](Scene& s) -> Rigidbody& {
                     Floor(s, AboutZ(TILT));
                     return LyingCapsule(s, TILTED_UP * 0.15f, TILT);
                 },
                 TILTED_UP, RADIUS},
        // Tilted across the end of a box and held there: it touches the edge with a
        // point inside its segment. The edge is rounded by the box's 0.04 margin.
        RestCase{"TiltedOverAnEdge",
                 [](Scene& s) -> Rigidbody& {
                     StaticBox(s, "Short", {-1, -0.5f, 0}, {2, 1, 2}); // top at y = 0, its end at x = 0
                     Rigidbody& body = LyingCapsule(s, {0, 0.3f, 0}, -30);
                     body.SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY |
                                         RigidbodyConstraints::FreezeRotationZ | RigidbodyConstraints::FreezePositionX);
                     return body;
                 },
                 {0, 1, 0},
                 (RADIUS + EDGE_MARGIN - EDGE_MARGIN * std::sin(glm::radians(30.0f))) / std::cos(glm::radians(30.0f)) -
                     EDGE_MARGIN},
        // The box is the body, the capsule the static side: the other order of the pair.
        RestCase{"ABoxOnAStaticCapsule",
                 [](Scene& s) -> Rigidbody& {
                     GameObject& rail = s.CreateGameObject("Rail");
                     auto* capsule = rail.AddComponent<CapsuleCollider>();
                     capsule->SetDirection(2);
                     capsule->SetRadius(RADIUS);
                     capsule->SetHeight(3);
                     Rigidbody& body = Body(s, "Box", {0.05f, 0.5f, 0});
                     body.GetGameObject().AddComponent<BoxCollider>()->SetSize({1, 0.6f, 1});
                     body.SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY |
                                         RigidbodyConstraints::FreezeRotationZ | RigidbodyConstraints::FreezePositionX);
                     return body;
                 },
                 {0, 1, 0},
                 RADIUS + 0.3f},
        // Started with its segment inside the box (a penetration deeper than its radius).
        RestCase{"PushedOutFromDeepInside",
                 [](Scene& s) -> Rigidbody& {
                     Floor(s);
                     return LyingCapsule(s, {0, -0.1f, 0});
                 },
                 {0, 1, 0},
                 RADIUS}),
    [](const ::testing::TestParamInfo<RestCase>& info) { return info.param.name; });

// Over an edge: a capsule lying across the end of a box tips off it once its
// centre is past the edge, and stays when it is not.
TEST_F(PhysicsTest, ACapsuleOverTheEndOfABoxTipsOffOnlyPastItsEdge) {
    StaticBox(GetScene(), "Short", {-1, -0.5f, 0}, {2, 1, 2}); // top at y = 0, its end at x = 0
    Rigidbody& inside = LyingCapsule(GetScene(), {-0.15f, RADIUS + 0.002f, 0.5f});
    Rigidbody& past = LyingCapsule(GetScene(), {0.15f, RADIUS + 0.002f, -0.5f});
    Steps(100);
    EXPECT_NEAR(inside.GetTransform().Position().y, RADIUS, TOLERANCE);
    EXPECT_LT(past.GetTransform().Position().y, -0.5f);
}

} // namespace
