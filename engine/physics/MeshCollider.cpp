#include "engine/physics/MeshCollider.h"

#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

void MeshCollider::SetVertices(std::vector<glm::vec3> value) {
    vertices = std::move(value);
    MarkShapeChanged();
}

void MeshCollider::Reflect(FieldVisitor& v) {
    Collider::Reflect(v);
    v("convex", convex);
    v("vertices", vertices);
    if (v.IsReading() && !convex) {
        Log::Warning(Describe(), ": only convex mesh colliders are supported; using the convex hull");
        convex = true;
    }
}

} // namespace engine
