#pragma once
// Collider: the base of the collision shapes (CapsuleCollider, BoxCollider,
// SphereCollider, MeshCollider, CapsuleChainCollider).
//
//   auto& coin = scene.CreateGameObject("Coin");
//   coin.SetTag("Coin");
//   auto* sphere = coin.AddComponent<SphereCollider>();
//   sphere->SetRadius(0.3f);
//   sphere->SetIsTrigger(true);          // reports OnTriggerEnter / Exit, pushes nothing
//
// A collider takes part in the current PhysicsWorld while it is enabled and its
// object is active. The colliders on a Rigidbody's object and on its descendants
// move with that body (they form one compound shape); any other collider is
// static. Shapes follow the object's Transform (position, rotation, and the
// lossy scale). Changing a shape, a material or the hierarchy takes effect before
// the next physics step; so does moving a static collider's object.
#include <memory>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Physics;
class Rigidbody;
namespace bullet {
struct ColliderRecord;
struct WorldState;
} // namespace bullet

/// Which concrete shape a collider is, so that the physics world can build it
/// without trying a cast per shape type.
enum class ColliderShape { Other, Box, Sphere, Capsule, ConvexMesh, CapsuleChain };

class Collider : public Behaviour {
public:
    explicit Collider(ColliderShape shape = ColliderShape::Other) : shapeKind(shape) {}
    ~Collider() override;

    ColliderShape ShapeKind() const { return shapeKind; }

    /// A trigger reports OnTriggerEnter and OnTriggerExit and does not collide.
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);

    /// Null: the default material (friction 0.6, no bounce).
    const std::shared_ptr<PhysicMaterial>& Material() const { return material; }
    void SetMaterial(std::shared_ptr<PhysicMaterial> value);

    /// The shape's centre in the object's local space.
    glm::vec3 Center() const { return center; }
    void SetCenter(const glm::vec3& value);

    /// The body this collider moves with: the nearest active, enabled Rigidbody on
    /// this object or an ancestor; null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    /// True while the collider is part of a physics world.
    bool IsInWorld() const { return record != nullptr; }

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() final;
    void OnDisable() final;
    /// Shape parameters changed: the world rebuilds the shape before the next step.
    void MarkShapeChanged();
    /// Sets a float shape parameter, or logs and keeps the old value when `value` is
    /// not finite (a NaN radius would poison the whole world's step).
    void SetFiniteShapeValue(float& field, float value, const char* name);

private:
    friend struct bullet::WorldState;
    friend class Physics;
    ColliderShape shapeKind;
    bool isTrigger = false;
    std::shared_ptr<PhysicMaterial> material;
    glm::vec3 center{0.0f};
    bullet::ColliderRecord* record = nullptr; // owned by the world while registered
};

} // namespace engine
