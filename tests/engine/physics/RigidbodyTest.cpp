// Bodies: gravity, resting and sleeping, MovePosition, compound centre of mass,
// constraints, rebuilds, and refusing non-finite input.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "PhysicsScene.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"

using namespace engine;
using namespace physicstest;

namespace {

constexpr float G = 9.81f;
constexpr float DT = 0.02f;

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FreeFallFollowsHalfGTSquaredAndUseGravityOffFloats) {
    Rigidbody& falling = SphereBody(GetScene(), "Falling", {0, 100, 0}, 0.5f);
    Rigidbody& floating = SphereBody(GetScene(), "Floating", {5, 100, 0}, 0.5f);
    floating.SetUseGravity(false);
    Steps(50); // one second
    glm::vec3 p = falling.GetTransform().Position();
    EXPECT_NEAR(100.0f - p.y, 0.5f * G * 1.0f, 0.15f) << "semi-implicit Euler is within 2% of the exact drop";
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_NEAR(falling.Velocity().y, -G, 1e-3f);
    EXPECT_EQ(floating.GetTransform().Position(), glm::vec3(5, 100, 0));
    EXPECT_EQ(physics->StepCount(), 50);
}

TEST_F(RigidbodyTest, BoxComesToRestOnAStaticBoxAndSleepsAfterAboutFourTenthsOfASecond) {
    StaticBox(GetScene(), "Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody& box = Body(GetScene(), "Box", {0, 0.8f, 0});
    box.GetGameObject().AddComponent<BoxCollider>();
    int landed = -1, asleep = -1;
    for (int step = 1; step <= 150 && asleep < 0; ++step) {
        Steps(1);
        if (landed < 0 && std::abs(box.Velocity().y) < 0.1f && box.GetTransform().Position().y < 0.52f) landed = step;
        if (box.IsSleeping()) asleep = step;
    }
    ASSERT_GT(landed, 0) << "the box never came to rest";
    ASSERT_GT(asleep, 0) << "the box never went to sleep";
    float restingFor = (asleep - landed) * DT;
    EXPECT_GE(restingFor, 0.38f);
    EXPECT_LE(restingFor, 0.8f);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::dot(box.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-4f);

    box.WakeUp();
    EXPECT_FALSE(box.IsSleeping());
    box.Sleep();
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_EQ(box.Velocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, MovePositionArrivesWithinOneStepWhileGravityAndVelocityStillAct) {
    Rigidbody& ball = SphereBody(GetScene(), "Ball", {0, 10, 0}, 0.25f);
    Steps(10);
    float v = ball.Velocity().y;
    ASSERT_NEAR(v, -10 * G * DT, 1e-4f);
    ball.MovePosition({100, 100, 100});
    ball.MovePosition({3, 10, 0}); // the last call before the step wins
    Steps(1);
    glm::vec3 p = ball.GetTransform().Position();
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 10.0f + (v - G * DT) * DT, 1e-4f) << "gravity acted during the step that moved it";
    EXPECT_NEAR(ball.Velocity().y, v - G * DT, 1e-4f) << "velocities are kept";
    EXPECT_NEAR(ball.Velocity().x, 0.0f, 1e-6f) << "moving is not pushing";
}

TEST_F(RigidbodyTest, KinematicMovePositionLandsExactlyAndPushesADynamicBody) {
    Rigidbody& pusher = SphereBody(GetScene(), "Pusher", {0, 0, 0}, 0.5f);
    pusher.SetIsKinematic(true);
    Rigidbody& ball = SphereBody(GetScene(), "Ball", {1.2f, 0, 0}, 0.5f);
    ball.SetUseGravity(false);
    for (int i = 1; i <= 10; ++i) {
        pusher.MovePosition({0.05f * i, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 0.5f, 1e-5f);
    EXPECT_EQ(pusher.GetTransform().Position().y, 0.0f) << "no gravity on a kinematic body";
    EXPECT_NEAR(pusher.Velocity().x, 2.5f, 1e-3f) << "the velocity that carried it there";
    EXPECT_GT(ball.GetTransform().Position().x, 1.25f) << "the dynamic body was pushed";
    EXPECT_GT(ball.Velocity().x, 0.5f);

    pusher.SetIsKinematic(false);
    Steps(10);
    EXPECT_LT(pusher.GetTransform().Position().y, -0.1f) << "made dynamic, it falls";
}

TEST_F(RigidbodyTest, CompoundCentreOfMassLeavesTheObjectOriginWhereTheObjectIs) {
    Rigidbody& body = Body(GetScene(), "Body", {1, 2, 3});
    body.GetTransform().SetRotation(AboutZ(30));
    body.SetUseGravity(false);
    CapsuleChild(body, "Small", {0.5f, 0, 0}, 0, 0.1f, 0.6f);
    CapsuleCollider& big = CapsuleChild(body, "Big", {-0.3f, 0.2f, 0}, 90, 0.3f, 1.0f);
    Steps(5);
    Transform& t = body.GetTransform();
    EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), AboutZ(30))), 1.0f, 1e-6f);
    glm::vec3 com = t.InverseTransformPoint(body.WorldCenterOfMass());
    EXPECT_LT(glm::distance(com, glm::vec3(-0.3f, 0.2f, 0)), glm::distance(com, glm::vec3(0.5f, 0, 0)))
        << "the bigger capsule carries more of the mass";
    EXPECT_GT(glm::length(com), 0.1f);

    // Rebuilding the compound at run time (a new stroke) keeps the origin too.
    CapsuleChild(body, "Extra", {1.5f, 0, 0}, 0, 0.3f, 1.0f);
    DestroyImmediate(big.GetGameObject());
    Steps(3);
    EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    glm::vec3 moved = t.InverseTransformPoint(body.WorldCenterOfMass());
    EXPECT_GT(moved.x, 0.8f) << "the centre follows the new capsules";
}

TEST_F(RigidbodyTest, TumblingCompoundKeepsItsCentreFixedInTheObjectFrame) {
    StaticBox(GetScene(), "Slope", {0, 0, 0}, {8, 0.5f, 3}, AboutZ(-25));
    Rigidbody& body = Body(GetScene(), "Body", {-2, 2.5f, 0});
    CapsuleChild(body, "A", {0, 0, 0}, 0, 0.1f, 0.6f);
    CapsuleChild(body, "B", {0.45f, 0.15f, 0}, 40, 0.1f, 0.5f);
    CapsuleChild(body, "C", {0.75f, 0.45f, 0}, 70, 0.15f, 0.4f);
    Steps(1);
    Transform& t = body.GetTransform();
    glm::vec3 local = t.InverseTransformPoint(body.WorldCenterOfMass());
    glm::vec3 start = t.Position();
    Steps(100);
    EXPECT_GT(glm::distance(t.Position(), start), 1.0f) << "it fell and tumbled";
    EXPECT_NEAR(glm::distance(t.InverseTransformPoint(body.WorldCenterOfMass()), local), 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesStayPutOnASlopeTiltedSideways) {
    // The slope also falls away along z: only the constraints keep the body in its plane.
    glm::quat tilt = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)) * AboutZ(-20);
    StaticBox(GetScene(), "Slope", {0, 0, 0}, {8, 0.5f, 8}, tilt);
    Rigidbody& body = Body(GetScene(), "Body", {0, 1.5f, 0});
    CapsuleChild(body, "A", {0, 0, 0}, 10, 0.1f, 0.8f);
    body.SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationY);
    Steps(80);
    glm::vec3 p = body.GetTransform().Position();
    glm::quat q = body.GetTransform().Rotation();
    EXPECT_GT(glm::length(glm::vec2(p.x, p.y - 1.5f)), 0.5f) << "it moved in its plane";
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.y, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, RebuildKeepsTheMotionOfBodiesThatLiveOn) {
    Rigidbody& a = SphereBody(GetScene(), "A", {0, 50, 0}, 0.5f);
    Rigidbody& b = SphereBody(GetScene(), "B", {5, 50, 0}, 0.5f);
    Steps(20);
    physics->RequestRebuild();
    a.AddForce({0, 5, 0}, ForceMode::Impulse); // queued requests survive the rebuild too
    b.AddForce({0, 5, 0}, ForceMode::Impulse);
    physics->RequestRebuild();
    Steps(20);
    EXPECT_NEAR(a.GetTransform().Position().y, b.GetTransform().Position().y, 1e-4f);
    EXPECT_NEAR(a.Velocity().y, -40 * G * DT + 5.0f, 1e-3f);
}

struct BadInput {
    const char* name;
    std::function<void(Rigidbody&)> act;
    const char* fragment;
};

class NonFiniteInputTest : public PhysicsTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(NonFiniteInputTest, IsRefusedWithOneErrorNamingTheObject) {
    ScopedLogCapture capture;
    Rigidbody& body = SphereBody(GetScene(), "Victim", {0, 10, 0}, 0.5f);
    Steps(2);
    GetParam().act(body);
    Steps(5);
    EXPECT_EQ(capture.Count(LogLevel::Error, GetParam().fragment), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "'Victim'"), 1);
    glm::vec3 p = body.GetTransform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(p.y, 10.0f) << "the body goes on falling";
    EXPECT_TRUE(std::isfinite(body.Velocity().y));
}

const float NOT_A_NUMBER = std::nanf("");

INSTANTIATE_TEST_SUITE_P(Rigidbody, NonFiniteInputTest,
                         ::testing::Values(BadInput{"MovePosition",
                                                    [](Rigidbody& b) {
                                                        b.MovePosition({NOT_A_NUMBER, 0, 0});
                                                    },
                                                    "MovePosition target is not finite"},
                                           BadInput{"Velocity",
                                                    [](Rigidbody& b) {
                                                        b.SetVelocity({0, INFINITY, 0});
                                                    },
                                                    "velocity is not finite"},
                                           BadInput{"AngularVelocity",
                                                    [](Rigidbody& b) {
                                                        b.SetAngularVelocity({0, 0, NOT_A_NUMBER});
                                                    },
                                                    "angular velocity is not finite"},
                                           BadInput{"Force",
                                                    [](Rigidbody& b) {
                                                        b.AddForce({NOT_A_NUMBER, 0, 0}, ForceMode::Impulse);
                                                    },
                                                    "force is not finite"},
                                           BadInput{"Transform",
                                                    [](Rigidbody& b) {
                                                        b.GetTransform().SetPosition({0, NOT_A_NUMBER, 0});
                                                    },
                                                    "Transform was set to a non-finite value"}),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, StaticColliderMovedToANonFinitePoseKeepsItsLastPoseWithOneError) {
    ScopedLogCapture capture;
    BoxCollider& ground = StaticBox(GetScene(), "Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody& ball = SphereBody(GetScene(), "Ball", {0, 1, 0}, 0.5f);
    Steps(1);
    ground.GetTransform().SetPosition({0, NOT_A_NUMBER, 0});
    Steps(60);
    EXPECT_EQ(capture.Count(LogLevel::Error, "BoxCollider on 'Ground'"), 1);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f) << "the ground is still where it was";
}

} // namespace
