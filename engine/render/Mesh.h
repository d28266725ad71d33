#pragma once
// Mesh: triangle geometry on the CPU (positions, normals, texture coordinates,
// optional per-vertex colours, 32-bit triangle indices). A GPU backend uploads it
// and re-uploads whenever Version() has moved on since its last upload.
//
//   auto mesh = std::make_shared<Mesh>();
//   mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
//   mesh->SetIndices({0, 1, 2});
//   mesh->RecalculateNormals();
//
// Conventions (the whole engine): right-handed world, +y up, +z forward. A
// triangle's front face is the one seen counter-clockwise, so its normal is
// cross(v1 - v0, v2 - v0); closed meshes wind every triangle front-out.
//
// Normals, uvs and colours are either empty or one per vertex. Every setter
// counts as a change (Version() increases); SetVertices also refreshes Bounds().
// Generators that rebuild often fill a MeshData of their own and SwapData() it in:
// they get the previous buffers back to refill, so steady rebuilding allocates nothing.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Color.h"
#include "engine/resources/Asset.h"

namespace engine {

/// Axis-aligned box, in the mesh's own space. Both corners are zero for an empty mesh.
struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

/// The geometry buffers of a mesh, by value.
struct MeshData {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    /// Empties every buffer, keeping its memory.
    void Clear();
};

class Mesh final : public Asset {
public:
    Mesh() = default;

    const std::vector<glm::vec3>& Vertices() const { return data.vertices; }
    const std::vector<glm::vec3>& Normals() const { return data.normals; }
    const std::vector<glm::vec2>& Uvs() const { return data.uvs; }
    const std::vector<Color>& Colors() const { return data.colors; }
    /// Three per triangle, each < VertexCount().
    const std::vector<std::uint32_t>& Indices() const { return data.indices; }

    void SetVertices(std::vector<glm::vec3> value);
    void SetNormals(std::vector<glm::vec3> value);
    void SetUvs(std::vector<glm::vec2> value);
    void SetIndices(std::vector<std::uint32_t> value);
    /// Exchanges the geometry with `other` (no copy; `other` receives the previous
    /// buffers) and refreshes Bounds().
    void SwapData(MeshData& other);
    /// Removes all geometry.
    void Clear();

    int VertexCount() const { return static_cast<int>(data.vertices.size()); }
    int TriangleCount() const { return static_cast<int>(data.indices.size() / 3); }
    bool IsEmpty() const { return data.vertices.empty() || data.indices.empty(); }

    /// The box of the vertices as of the last SetVertices / RecalculateBounds.
    const MeshBounds& Bounds() const { return bounds; }
    void RecalculateBounds();
    /// Smooth normals: per vertex, the area-weighted sum of the normals of the triangles
    /// that use it (split vertices stay split). A vertex used by no triangle gets (0, 1, 0).
    void RecalculateNormals();

    /// Increases on every change.
    std::uint64_t Version() const { return version; }

private:
    MeshData data;
    MeshBounds bounds;
    std::uint64_t version = 0;
};

} // namespace engine
