#pragma once
// SphereCollider: a sphere around the collider's centre.
//
//   auto* s = coin.AddComponent<SphereCollider>();
//   s->SetRadius(0.25f);      // scaled by the largest axis of the object's scale
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float Radius() const { return radius; }
    void SetRadius(float value);

    void Reflect(FieldVisitor& visitor) override;

private:
    float radius = 0.5f;
};

} // namespace engine
