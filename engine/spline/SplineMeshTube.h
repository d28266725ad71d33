#pragma once
// SplineMeshTube: a round tube mesh bent along every curve of a Spline.
//
//   {"type": "SplineMeshTube", "radius": 0.15, "sides": 12, "segmentLength": 0.05,
//    "material": {"asset": "Materials/Body"}}
//
// Put it on the spline's object or below it (Awake finds the nearest Spline on this
// object or its ancestors), or set "spline": {"ref": "...", "component": "Spline"}.
// The mesh is in the spline's local space: draw it with LocalToWorldMatrix().
//
// Rebuilding is lazy: GetMesh() rebuilds when the spline changed (its Version, or a
// change notification) or a setting changed since the last build; Rebuild() forces.
// The same Mesh object is kept and updated, so its Version() tells a GPU backend to
// re-upload.
//
// Geometry: a ring of sides + 1 vertices (the first repeated last, u = 0 and 1) at
// every node and between nodes at equal arc-length steps of at most segmentLength;
// at a node where the direction jumps (a zero tangent where the path turns) two
// rings share the node, one per direction, closing the corner. Ring vertex j sits at
// angle 2*pi*j/sides from the sample's right (cross(up, tangent)) toward its up,
// scaled by the sample's scale and turned by its roll. uv = (j / sides, distance
// along the spline). Caps (capEnds) are flat fans with their own vertices. Faces
// wind counter-clockwise seen from outside. Fewer than two rings (no curve, or all
// nodes at one point) give an empty mesh.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"
#include "engine/spline/Spline.h"

namespace engine::spline {

class SplineMeshTube : public Renderable {
public:
    /// Local units of the spline.
    float radius = 0.1f;
    /// Vertices around (at least 3 are used).
    int sides = 12;
    /// Largest step between rings along the spline, local units (at least 1e-4 is used).
    float segmentLength = 0.05f;
    bool capEnds = true;
    std::shared_ptr<Material> material;
    /// Found in Awake when not set.
    Ref<Spline> spline;

    /// The tube, rebuilt first if it is out of date. Never null.
    std::shared_ptr<Mesh> GetMesh();
    void Rebuild();
    /// Rings in the last build (0 for an empty mesh).
    int RingCount() const { return ringCount; }
    /// The spline's local-to-world matrix (this object's when there is no spline).
    glm::mat4 LocalToWorldMatrix() const;

    /// Draws the tube (rebuilt first when stale) with its material.
    bool CollectMesh(MeshDraw& draw) override;

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Station {
        CurveSample sample;
        float distance; // along the whole spline
    };

    /// Fills `buffers` with the tube of `source` and swaps it into the mesh; returns the ring count.
    int Build(const Spline& source);
    void FindSpline();
    void Listen();
    void StopListening();
    bool IsStale() const;

    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    // Scratch kept between rebuilds so that reshaping allocates nothing once warm.
    MeshData buffers;
    std::vector<Station> stations;
    int ringCount = 0;
    bool isDirty = true;

    // What the last build was made from.
    const Spline* builtSpline = nullptr;
    std::uint64_t builtVersion = 0;
    float builtRadius = 0.0f;
    int builtSides = 0;
    float builtSegmentLength = 0.0f;
    bool builtCapEnds = false;

    Ref<Spline> listened;
    int nodeListenerId = 0;
    int curveListenerId = 0;
};

} // namespace engine::spline
