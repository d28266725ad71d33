#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

void CapsuleCollider::SetRadius(float value) { SetFiniteShapeValue(radius, value, "radius"); }

void CapsuleCollider::SetHeight(float value) { SetFiniteShapeValue(height, value, "height"); }

void CapsuleCollider::SetDirection(int value) {
    if (value < 0 || value > 2) {
        Log::Error(Describe(), ": the direction must be 0 (x), 1 (y) or 2 (z); got ", value);
        return;
    }
    direction = value;
    MarkShapeChanged();
}

void CapsuleCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
}

} // namespace engine
