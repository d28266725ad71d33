#include "engine/physics/CapsuleChainCollider.h"

#include <cmath>

#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

namespace {

bool IsFinitePiece(const CapsulePiece& p) {
    return std::isfinite(p.center.x) && std::isfinite(p.center.y) && std::isfinite(p.center.z) && std::isfinite(p.rotation.w) &&
           std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z) && std::isfinite(p.height);
}

} // namespace

void CapsuleChainCollider::SetRadius(float value) { SetFiniteShapeValue(radius, value, "radius"); }

void CapsuleChainCollider::SetPieces(std::vector<CapsulePiece> value) {
    for (size_t i = 0; i < value.size(); ++i)
        if (!IsFinitePiece(value[i])) {
            Log::Error(Describe(), ": piece ", i, " is not finite; the pieces are left as they were");
            return;
        }
    // Normalised as a Transform normalises its rotation: a piece turns exactly as a
    // capsule on an object of its own with the same rotation would.
    for (CapsulePiece& piece : value) piece.rotation = glm::normalize(piece.rotation);
    pieces = std::move(value);
    MarkShapeChanged();
}

void CapsuleChainCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("radius", radius);
}

} // namespace engine
