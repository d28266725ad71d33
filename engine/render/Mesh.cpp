#include "engine/render/Mesh.h"

#include <cmath>
#include <utility>

namespace engine {

void MeshData::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

void Mesh::SwapData(MeshData& other) {
    std::swap(data, other);
    RecalculateBounds();
    ++version;
}

void Mesh::SetVertices(std::vector<glm::vec3> value) {
    data.vertices = std::move(value);
    RecalculateBounds();
    ++version;
}

void Mesh::SetNormals(std::vector<glm::vec3> value) {
    data.normals = std::move(value);
    ++version;
}

void Mesh::SetUvs(std::vector<glm::vec2> value) {
    data.uvs = std::move(value);
    ++version;
}

void Mesh::SetIndices(std::vector<std::uint32_t> value) {
    data.indices = std::move(value);
    ++version;
}

void Mesh::Clear() {
    data.Clear();
    bounds = {};
    ++version;
}

void Mesh::RecalculateBounds() {
    const auto& vertices = data.vertices;
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    MeshBounds b{vertices.front(), vertices.front()};
    for (const auto& v : vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    bounds = b;
}

void Mesh::RecalculateNormals() {
    const auto& vertices = data.vertices;
    const auto& indices = data.indices;
    std::vector<glm::vec3> sums(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The unnormalised cross product is twice the area: larger faces weigh more.
        glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        sums[a] += n;
        sums[b] += n;
        sums[c] += n;
    }
    for (auto& n : sums) {
        float len = glm::length(n);
        n = (len > 1e-12f && std::isfinite(len)) ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    data.normals = std::move(sums);
    ++version;
}

} // namespace engine
