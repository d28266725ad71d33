#pragma once
// CapsuleChainCollider: many capsules of one radius as a single collider, for a
// body made of a long chain of them (a drawn stroke has hundreds). One component
// stands for them all: one material, tag and layer, no object or Transform per
// capsule, and the world adds each piece to its body's compound shape as it adds
// a CapsuleCollider.
//
//   auto* chain = container.AddComponent<CapsuleChainCollider>();
//   chain->SetRadius(0.1f);
//   chain->SetPieces({{center, rotation, 0.6f}, ...});   // each along its local z
//
// A piece is placed in the object's local space like a CapsuleCollider on a child
// object at `center` turned by `rotation`, with direction 2 (z) and `height` end to
// end, caps included. The chain moves with a Rigidbody only: on an object without
// one, or as a trigger, it makes no shape (an error names it).
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"

namespace engine {

struct CapsulePiece {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float height = 0.0f;
};

class CapsuleChainCollider final : public Collider {
public:
    CapsuleChainCollider() : Collider(ColliderShape::CapsuleChain) {}

    float Radius() const { return radius; }
    void SetRadius(float value);
    const std::vector<CapsulePiece>& Pieces() const { return pieces; }
    /// Replaces every piece (rotations normalised); a piece that is not finite is
    /// refused (error) with the whole call.
    void SetPieces(std::vector<CapsulePiece> value);

    void Reflect(FieldVisitor& visitor) override;

private:
    float radius = 0.5f;
    std::vector<CapsulePiece> pieces;
};

} // namespace engine
