#include "engine/render/MeshFilter.h"

#include <iterator>
#include <map>
#include <string>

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

namespace {

struct PrimitiveKey {
    std::string name;
    glm::vec3 size;
    bool operator<(const PrimitiveKey& o) const {
        if (name != o.name) return name < o.name;
        for (int i = 0; i < 3; ++i)
            if (size[i] != o.size[i]) return size[i] < o.size[i];
        return false;
    }
};

/// The primitive meshes alive on this thread: filters with the same primitive and
/// size share one, as clones share their original's (nothing edits a primitive's
/// mesh in place). Weak: a mesh lives as long as the filters that hold it.
std::shared_ptr<Mesh> SharedPrimitive(const std::string& name, const glm::vec3& size) {
    thread_local std::map<PrimitiveKey, std::weak_ptr<Mesh>> alive;
    PrimitiveKey key{name, size};
    auto it = alive.find(key);
    if (it != alive.end())
        if (auto mesh = it->second.lock()) return mesh;
    auto made = MeshFilter::MakePrimitive(name, size);
    if (!made) return nullptr;
    // Drop the entries of meshes that have gone before the map grows.
    for (auto e = alive.begin(); e != alive.end();) e = e->second.expired() ? alive.erase(e) : std::next(e);
    alive[key] = made;
    return made;
}

} // namespace

void MeshFilter::BuildPrimitive() {
    if (primitive.empty()) return;
    auto made = SharedPrimitive(primitive, primitiveSize);
    if (!made) {
        Log::Error(Describe(), ": unknown primitive \"", primitive, "\" (expected Box, Sphere, Cylinder, Quad or Plane)");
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
