#pragma once
// MeshFilter: holds the mesh that a MeshRenderer on the same object draws.
//
// In an object template, either a generated primitive:
//   {"type": "MeshFilter", "primitive": "Box", "primitiveSize": [4, 0.5, 10]}
// or a mesh assigned in code: `filter->mesh = myMesh;`.
//
// primitiveSize, per primitive (see MeshPrimitives for shapes and facing):
//   "Box"      size (x, y, z)
//   "Sphere"   diameter x
//   "Cylinder" diameter x, height y (along y)
//   "Quad"     width x, height y (xy plane, facing -z)
//   "Plane"    width x, depth z (xz plane, facing +y)
// Awake builds the primitive when `primitive` is set and no mesh is assigned yet
// (a clone of a live object keeps sharing its original's mesh).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Behaviour {
public:
    /// Shared: assigning the same mesh to several filters draws it several times.
    std::shared_ptr<Mesh> mesh;
    /// "Box", "Sphere", "Cylinder", "Quad", "Plane", or empty for none.
    std::string primitive;
    glm::vec3 primitiveSize{1.0f, 1.0f, 1.0f};

    /// Replaces `mesh` with a mesh of `primitive` / `primitiveSize`, shared with the
    /// other filters of this thread that hold the same primitive (a course's hundred
    /// boxes are one mesh). An unknown name logs an error naming the object and
    /// leaves `mesh` as it was; empty does nothing.
    void BuildPrimitive();

    /// A new mesh for a primitive name, or null for an unknown or empty name.
    static std::shared_ptr<Mesh> MakePrimitive(const std::string& name, const glm::vec3& size);

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
};

} // namespace engine
