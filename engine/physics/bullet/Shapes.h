#pragma once
// Bullet shapes for the engine's colliders.
#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <glm/glm.hpp>

namespace engine {
class Collider;
namespace bullet {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;  // null when the parameters make no shape
    float volume = 0.0f;                      // m³, for the mass distribution of compounds
};

/// The collider's shape at world scale `scale` (absolute values are used). Logs
/// one error naming the collider when its parameters make no shape.
BuiltShape MakeShape(const Collider& collider, const glm::vec3& scale);

} // namespace bullet
} // namespace engine
