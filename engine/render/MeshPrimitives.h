#pragma once
// MeshPrimitives: ready-made meshes, centred on the origin, with normals and uvs.
//
//   meshFilter->mesh = MeshPrimitives::Box({4, 0.5f, 10});
//
// Winding as in Mesh.h: front faces are counter-clockwise seen from outside, so
// cross(v1 - v0, v2 - v0) points out of a closed solid. Each call makes a new mesh.
// Sizes are in local units; negative sizes are taken as their absolute value and
// counts are raised to the smallest that makes a valid shape.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class MeshPrimitives {
public:
    /// A box of `size` (x, y, z): 24 vertices (flat faces), 12 triangles.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size);
    /// A latitude/longitude sphere: `segments` around (>= 3), `segments` / 2 from pole to pole (>= 2).
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24);
    /// A cylinder along y from -height/2 to +height/2 with flat caps; `sides` >= 3.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides = 24);
    /// A width x height rectangle in the xy plane, facing -z (seen from a camera at -z
    /// looking along +z, u runs to the viewer's right and v up).
    static std::shared_ptr<Mesh> Quad(float width, float height);
    /// A width (x) by depth (z) rectangle in the xz plane facing +y, split into
    /// `subdivisions` x `subdivisions` cells (>= 1); u along +x, v along -z.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 1);
};

} // namespace engine
