// The world as a service: reproducible runs (fresh worlds and rebuilt ones) and
// its lifetime against the components and the runtime.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsScene.h"

using namespace engine;
using namespace physicstest;

namespace {

void BuildTrack(Scene& s) {
    StaticBox(s, "Piece0", {-2, 0, 0}, {4, 0.3f, 2}, AboutZ(-32));
    StaticBox(s, "Piece1", {1.8f, -1.6f, 0}, {4, 0.3f, 2}, AboutZ(25));
    StaticBox(s, "Piece2", {5.6f, -2.4f, 0}, {4, 0.3f, 2}, AboutZ(-28));
    StaticBox(s, "Floor", {2, -6, 0}, {30, 1, 4});
}

/// Ten capsules along a bent arc, as a drawn stroke becomes a body.
Rigidbody& BuildChain(Scene& s, const glm::vec3& nudge = glm::vec3(0.0f)) {
    Rigidbody& body = Body(s, "Body", glm::vec3(-3.2f, 1.1f, 0) + nudge); // touching the first piece
    body.SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationY);
    const float segment = 0.25f, radius = 0.08f;
    glm::vec2 at(0.0f);
    for (int i = 0; i < 10; ++i) {
        float degrees = -30.0f + 14.0f * i;
        glm::vec2 step = segment * glm::vec2(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
        glm::vec2 middle = at + 0.5f * step;
        CapsuleChild(body, "Segment" + std::to_string(i), {middle.x, middle.y, 0}, degrees, radius, segment + 2 * radius);
        at += step;
    }
    return body;
}

std::uint64_t RunAttempt(Runtime& runtime, Rigidbody& body) {
    glm::vec3 start = body.GetTransform().Position();
    for (int i = 0; i < 300; ++i) runtime.RunFrame(0.02);
    std::vector<const Transform*> poses{&body.GetTransform()};
    for (const Transform* child : body.GetTransform().Children()) poses.push_back(child);
    glm::vec3 end = body.GetTransform().Position();
    // Not a run that missed the track: the body tumbled down it and lies on it or the floor.
    EXPECT_GT(glm::distance(start, end), 2.0f);
    EXPECT_GT(end.y, -5.6f);
    EXPECT_EQ(end.z, 0.0f);
    return HashPoses(poses);
}

TEST(PhysicsDeterminismTest, FreshWorldsGiveBitIdenticalRuns) {
    std::uint64_t first, second;
    {
        Runtime runtime;
        auto physics = PhysicsWorld::Install(runtime);
        BuildTrack(runtime.GetScene());
        first = RunAttempt(runtime, BuildChain(runtime.GetScene()));
    }
    {
        Runtime runtime;
        auto physics = PhysicsWorld::Install(runtime);
        BuildTrack(runtime.GetScene());
        second = RunAttempt(runtime, BuildChain(runtime.GetScene()));
    }
    EXPECT_EQ(first, second);
    // The hash does see the outcome: a start 0.1 mm away ends elsewhere.
    Runtime runtime;
    auto physics = PhysicsWorld::Install(runtime);
    BuildTrack(runtime.GetScene());
    EXPECT_NE(RunAttempt(runtime, BuildChain(runtime.GetScene(), {1e-4f, 0, 0})), first);
}

enum class NextAttempt { NewBody, NewBodyAndTrack, SameBodyReset };

std::string AttemptName(NextAttempt a) {
    switch (a) {
    case NextAttempt::NewBody: return "NewBody";
    case NextAttempt::NewBodyAndTrack: return "NewBodyAndTrack";
    case NextAttempt::SameBodyReset: return "SameBodyReset";
    }
    return "?";
}

class RebuiltAttemptTest : public ::testing::TestWithParam<NextAttempt> {};

TEST_P(RebuiltAttemptTest, AttemptAfterRebuildMatchesAFirstAttempt) {
    std::uint64_t reference;
    {
        Runtime runtime;
        auto physics = PhysicsWorld::Install(runtime);
        BuildTrack(runtime.GetScene());
        reference = RunAttempt(runtime, BuildChain(runtime.GetScene()));
    }
    Runtime runtime;
    auto physics = PhysicsWorld::Install(runtime);
    Scene& scene = runtime.GetScene();
    BuildTrack(scene);
    Rigidbody* body = &BuildChain(scene);
    glm::vec3 start = body->GetTransform().Position();
    // A first attempt that played to its end (the body lies still, asleep).
    for (int i = 0; i < 300; ++i) runtime.RunFrame(0.02);
    switch (GetParam()) {
    case NextAttempt::NewBody:
        Destroy(body->GetGameObject());
        runtime.RunFrame(0.02);
        body = &BuildChain(scene);
        break;
    case NextAttempt::NewBodyAndTrack:
        for (GameObject* root : std::vector<GameObject*>(scene.RootObjects())) Destroy(*root);
        runtime.RunFrame(0.02);
        ASSERT_EQ(scene.RootObjects().size(), 0u);
        BuildTrack(scene);
        body = &BuildChain(scene);
        break;
    case NextAttempt::SameBodyReset:
        // Contact caches and the body's own history would carry over without the rebuild.
        body->GetTransform().SetPositionAndRotation(start, glm::quat(1, 0, 0, 0));
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        break;
    }
    physics->RequestRebuild();
    EXPECT_EQ(RunAttempt(runtime, *body), reference);
}

INSTANTIATE_TEST_SUITE_P(PhysicsDeterminism, RebuiltAttemptTest,
                         ::testing::Values(NextAttempt::NewBody, NextAttempt::NewBodyAndTrack, NextAttempt::SameBodyReset),
                         [](const ::testing::TestParamInfo<NextAttempt>& info) { return AttemptName(info.param); });

TEST(PhysicsWorldLifetimeTest, ComponentsOutliveTheWorldAndJoinTheNextOne) {
    Runtime runtime;
    auto physics = PhysicsWorld::Install(runtime);
    EXPECT_EQ(&PhysicsWorld::Current(), physics.get());
    Rigidbody& ball = SphereBody(runtime.GetScene(), "Ball", {0, 10, 0}, 0.5f);
    auto& collider = *ball.GetGameObject().GetComponent<SphereCollider>();
    runtime.RunFrame(0.02);
    ASSERT_TRUE(ball.IsInWorld());
    ASSERT_TRUE(collider.IsInWorld());

    physics.reset();
    EXPECT_EQ(PhysicsWorld::CurrentOrNull(), nullptr);
    EXPECT_FALSE(ball.IsInWorld());
    EXPECT_FALSE(collider.IsInWorld());
    glm::vec3 parked = ball.GetTransform().Position();
    glm::vec3 velocity = ball.Velocity();
    ball.MovePosition({1, 1, 1});
    for (int i = 0; i < 5; ++i) runtime.RunFrame(0.02);
    EXPECT_EQ(ball.GetTransform().Position(), parked) << "no world, no simulation";

    auto next = PhysicsWorld::Install(runtime);
    EXPECT_TRUE(ball.IsInWorld()) << "installing adopts the enabled components";
    EXPECT_TRUE(collider.IsInWorld());
    EXPECT_EQ(ball.Velocity(), velocity) << "the motion it had is kept";
    runtime.RunFrame(0.02);
    EXPECT_NEAR(ball.GetTransform().Position().x, 1.0f, 1e-5f) << "the queued move waited for a world";
    DestroyImmediate(ball.GetGameObject());
    runtime.RunFrame(0.02);
}

TEST(PhysicsWorldLifetimeTest, AWorldThatOutlivesItsRuntimeLeavesItAlone) {
    std::unique_ptr<PhysicsWorld> physics;
    {
        Runtime runtime;
        physics = PhysicsWorld::Install(runtime);
        SphereBody(runtime.GetScene(), "Ball", {0, 10, 0}, 0.5f);
        runtime.RunFrame(0.02);
    }
    EXPECT_EQ(physics->StepCount(), 1);
    physics->Step(0.02f); // an empty world still steps
    EXPECT_EQ(physics->StepCount(), 2);
    physics.reset(); // must not reach for the runtime's hooks
    EXPECT_EQ(PhysicsWorld::CurrentOrNull(), nullptr);
}

} // namespace
