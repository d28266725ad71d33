#include "engine/render/MeshFilter.h"

#include "engine/data/Log.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

namespace {
// Round shapes: fine enough for a phone screen, cheap to build.
constexpr int PRIMITIVE_SEGMENTS = 24;
} // namespace

std::shared_ptr<Mesh> MeshFilter::MakePrimitive(const std::string& name, const glm::vec3& size) {
    if (name == "Box") return MeshPrimitives::Box(size);
    if (name == "Sphere") return MeshPrimitives::Sphere(size.x * 0.5f, PRIMITIVE_SEGMENTS);
    if (name == "Cylinder") return MeshPrimitives::Cylinder(size.x * 0.5f, size.y, PRIMITIVE_SEGMENTS);
    if (name == "Quad") return MeshPrimitives::Quad(size.x, size.y);
    if (name == "Plane") return MeshPrimitives::Plane(size.x, size.z, 1);
    return nullptr;
}

void MeshFilter::BuildPrimitive() {
    if (primitive.empty()) return;
    auto made = MakePrimitive(primitive, primitiveSize);
    if (!made) {
        Log::Error(Describe(), ": unknown primitive \"", primitive,
                   "\" (expected Box, Sphere, Cylinder, Quad or Plane)");
        return;
    }
    mesh = std::move(made);
}

void MeshFilter::Awake() {
    if (!mesh) BuildPrimitive();
}

void MeshFilter::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("mesh", mesh);
    v("primitive", primitive);
    v("primitiveSize", primitiveSize);
}

} // namespace engine
