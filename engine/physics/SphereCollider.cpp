#include "engine/physics/SphereCollider.h"

#include "engine/object/FieldVisitor.h"

namespace engine {

void SphereCollider::SetRadius(float value) { SetFiniteShapeValue(radius, value, "radius"); }

void SphereCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("radius", radius);
}

} // namespace engine
