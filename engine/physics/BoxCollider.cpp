#include "engine/physics/BoxCollider.h"

#include "engine/data/Log.h"
#include "engine/physics/bullet/Backend.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& value) {
    if (!bullet::IsFinite(value)) {
        Log::Error(Describe(), ": the size is not finite; ignored");
        return;
    }
    size = value;
    MarkShapeChanged();
}

void BoxCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("size", size);
}

} // namespace engine
