#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

void SphereCollider::SetRadius(float value) {
    if (!std::isfinite(value)) {
        Log::Error(Describe(), ": the radius is not finite; ignored");
        return;
    }
    radius = value;
    MarkShapeChanged();
}

void SphereCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("radius", radius);
}

} // namespace engine
