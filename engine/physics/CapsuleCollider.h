#pragma once
// CapsuleCollider: a cylinder with hemispherical caps.
//
//   auto* c = segment.AddComponent<CapsuleCollider>();
//   c->SetRadius(0.1f);
//   c->SetHeight(0.5f);      // end to end, caps included
//   c->SetDirection(2);      // along the local z axis
//
// The radius scales with the larger of the object's two other axis scales, the
// height with the scale along the capsule's axis. A height below twice the radius
// makes a sphere.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float Radius() const { return radius; }
    void SetRadius(float value);
    /// End to end, caps included (metres).
    float Height() const { return height; }
    void SetHeight(float value);
    /// The capsule's axis: 0 = x, 1 = y, 2 = z.
    int Direction() const { return direction; }
    void SetDirection(int value);

    void Reflect(FieldVisitor& visitor) override;

private:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

} // namespace engine
