#pragma once
// MeshCollider: the convex hull of a list of points in the object's local space.
//
//   auto* ramp = piece.AddComponent<MeshCollider>();
//   ramp->SetVertices({{0,0,0}, {2,0,0}, {0,0,1}, {2,0,1}, {0,1,0}, {0,1,1}});
//
// Only convex shapes are supported: the hull of the points is used whatever
// their order (a template saying "convex": false is loaded as convex with a
// warning). The hull has a 1 cm collision margin outside its faces. Fewer than
// four points, or points that span no volume, make no shape (an error is logged).
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::ConvexMesh) {}
    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    void SetVertices(std::vector<glm::vec3> value);

    void Reflect(FieldVisitor& visitor) override;

private:
    std::vector<glm::vec3> vertices;
    bool convex = true;
};

} // namespace engine
