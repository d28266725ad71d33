// Setting a pose in one call: the same local values as the two setters, under a
// moved, turned and scaled parent, and the children see the change.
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

} // namespace
