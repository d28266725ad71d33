#include "core/utilities/Rotator.h"

#include "engine/object/Transform.h"
#include "engine/object/FieldVisitor.h"

namespace Tessel::Core {

void Rotator::Update() {
    engine::Transform& t = GetTransform();
    t.SetEulerAngles(t.EulerAngles() + glm::vec3(X, Y, Z));
}

void Rotator::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("X", X);
    v("Y", Y);
    v("Z", Z);
}

} // namespace Tessel::Core
