#pragma once
// BoxCollider: an axis-aligned box in the object's local space.
//
//   auto* box = piece.AddComponent<BoxCollider>();
//   box->SetSize({4.0f, 0.5f, 2.0f});     // full edge lengths, scaled by the object's scale
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    /// Full edge lengths (metres, before the object's scale).
    glm::vec3 Size() const { return size; }
    void SetSize(const glm::vec3& value);

    void Reflect(FieldVisitor& visitor) override;

private:
    glm::vec3 size{1.0f};
};

} // namespace engine
