#pragma once
// Builders shared by the physics tests: a fresh Runtime with a PhysicsWorld, and
// one-line static boxes, bodies and capsule chains.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Fnv1a.h"

namespace physicstest {

using namespace engine;

inline glm::quat AboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

inline BoxCollider& StaticBox(Scene& scene, const std::string& name, const glm::vec3& position, const glm::vec3& size,
                              const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    GameObject& o = scene.CreateGameObject(name);
    o.GetTransform().SetPositionAndRotation(position, rotation);
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize(size);
    return *box;
}

/// An object at `position` with a Rigidbody; add colliders to it or its children.
inline Rigidbody& Body(Scene& scene, const std::string& name, const glm::vec3& position) {
    GameObject& o = scene.CreateGameObject(name);
    o.GetTransform().SetPosition(position);
    return *o.AddComponent<Rigidbody>();
}

inline Rigidbody& SphereBody(Scene& scene, const std::string& name, const glm::vec3& position, float radius) {
    Rigidbody& body = Body(scene, name, position);
    body.GetGameObject().AddComponent<SphereCollider>()->SetRadius(radius);
    return body;
}

/// A capsule along the child's local x axis, as the drawn body is made.
inline CapsuleCollider& CapsuleChild(Rigidbody& body, const std::string& name, const glm::vec3& localPosition,
                                     float degreesAboutZ, float radius, float height) {
    Scene& scene = *body.GetGameObject().GetScene();
    GameObject& o = scene.CreateGameObject(name, &body.GetTransform());
    o.GetTransform().SetLocalPosition(localPosition);
    o.GetTransform().SetLocalRotation(AboutZ(degreesAboutZ));
    auto* capsule = o.AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    return *capsule;
}

/// FNV-1a over the exact bits of positions and rotations.
inline std::uint64_t HashPoses(const std::vector<const Transform*>& transforms) {
    testsupport::Fnv1a hash;
    for (const Transform* t : transforms) {
        glm::vec3 p = t->Position();
        glm::quat q = t->Rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash.Add(f);
    }
    return hash.Value();
}

/// A fresh engine world with physics: what every physics test starts from.
class PhysicsTest : public ::testing::Test {
protected:
    Scene& GetScene() { return runtime.GetScene(); }
    /// Frames of exactly one fixed step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) runtime.RunFrame(0.02);
    }

    Runtime runtime;
    std::unique_ptr<PhysicsWorld> physics = PhysicsWorld::Install(runtime);
};

} // namespace physicstest
