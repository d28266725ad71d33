// Setting a pose in one call: the same local values as the two setters, under a
// moved, turned and scaled parent, and the children see the change. World points
// set through a parent's inverse follow every kind of change to the parent.
#include <functional>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"

using namespace engine;

namespace {

TEST(TransformTest, SetPositionAndRotationMatchesTheTwoSettersUnderAnyParent) {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.GetTransform().SetLocalPosition({1, -2, 3});
    parent.GetTransform().SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))));
    parent.GetTransform().SetLocalScale({2, 0.5f, 1.5f});
    Transform& once = scene.CreateGameObject("Once", &parent.GetTransform()).GetTransform();
    Transform& twice = scene.CreateGameObject("Twice", &parent.GetTransform()).GetTransform();
    Transform& child = scene.CreateGameObject("Child", &once).GetTransform();

    const glm::vec3 position(4, 5, -6);
    const glm::quat rotation = glm::angleAxis(-1.2f, glm::normalize(glm::vec3(0, 1, 1)));
    unsigned childVersion = child.Version();
    once.SetPositionAndRotation(position, rotation);
    twice.SetPosition(position);
    twice.SetRotation(rotation);

    EXPECT_EQ(once.LocalPosition(), twice.LocalPosition());
    EXPECT_EQ(once.LocalRotation(), twice.LocalRotation());
    EXPECT_LT(glm::distance(once.Position(), position), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(once.Rotation(), rotation)), 1 - 1e-5f);
    EXPECT_NE(child.Version(), childVersion) << "the child's world pose changed with it";
}

// The parent's inverse is kept between calls: each change below, to the parent or
// above it, must reach the next world position set under it.
TEST(TransformTest, WorldPositionsSetUnderAParentFollowEveryChangeAboveIt) {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    Transform& grand = scene.CreateGameObject("Grand").GetTransform();
    Transform& other = scene.CreateGameObject("Other").GetTransform();
    other.SetLocalPosition({-7, 1, 2});
    other.SetLocalScale({3, 3, 3});
    Transform& parent = scene.CreateGameObject("Parent", &grand).GetTransform();
    Transform& child = scene.CreateGameObject("Child", &parent).GetTransform();
    parent.SetLocalPosition({1, 2, 3});

    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"nothing", [] {}},
        {"the parent moved",
         [&] {
             parent.SetLocalPosition({-4, 0, 9});
         }},
        {"the parent turned", [&] { parent.SetLocalRotation(glm::angleAxis(0.9f, glm::vec3(0, 0, 1))); }},
        {"the parent scaled",
         [&] {
             parent.SetLocalScale({2, 0.5f, 4});
         }},
        {"the grandparent moved",
         [&] {
             grand.SetPosition({10, -3, 0});
         }},
        {"the parent moved to another parent in place", [&] { parent.SetParent(&other, false); }},
        {"the parent moved to the scene's root in place", [&] { parent.SetParent(nullptr, false); }},
    };
    const glm::vec3 target(5, 6, -7);
    for (const Case& c : cases) {
        child.SetPosition({0, 0, 0}); // asks for the parent's inverse before the change
        c.apply();
        child.SetPosition(target);
        EXPECT_LT(glm::distance(child.Position(), target), 1e-4f) << c.change;
        EXPECT_LT(glm::distance(parent.InverseTransformPoint(parent.TransformPoint(target)), target), 1e-4f) << c.change;
    }
}

} // namespace
