#pragma once
// Bullet shapes for the engine's colliders.
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class CapsuleChainCollider;
class Collider;
namespace bullet {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape; // null when the parameters make no shape
    float volume = 0.0f;                     // m³, for the mass distribution of compounds
};

/// The collider's shape at world scale `scale` (absolute values are used). Logs
/// one error naming the collider when its parameters make no shape.
BuiltShape MakeShape(const Collider& collider, const glm::vec3& scale);

struct BuiltPiece {
    BuiltShape built;
    glm::vec3 position; // in the body's frame
    glm::quat rotation;
};

/// The capsules of a chain whose object sits at `position`, `rotation` with scale
/// `scale` in its body's frame. Empty (and one error) when a piece makes no shape.
std::vector<BuiltPiece> MakeChainPieces(const CapsuleChainCollider& chain, const glm::vec3& position, const glm::quat& rotation,
                                        const glm::vec3& scale);

} // namespace bullet
} // namespace engine
