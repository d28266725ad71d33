#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/constants.hpp>
#include "engine/math/FloatMath.h"

namespace engine {

namespace {

struct Builder {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        vertices.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

    std::shared_ptr<Mesh> Finish() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

// A rectangle centred at `center` spanning ±u and ±v; cross(u, v) must point to its front.
void AddFace(Builder& b, const glm::vec3& center, const glm::vec3& u, const glm::vec3& v) {
    glm::vec3 n = glm::normalize(glm::cross(u, v));
    std::uint32_t i0 = b.Add(center - u - v, n, {0, 0});
    std::uint32_t i1 = b.Add(center + u - v, n, {1, 0});
    std::uint32_t i2 = b.Add(center + u + v, n, {1, 1});
    std::uint32_t i3 = b.Add(center - u + v, n, {0, 1});
    b.Triangle(i0, i1, i2);
    b.Triangle(i0, i2, i3);
}

} // namespace

std::shared_ptr<Mesh> MeshPrimitives::Box(const glm::vec3& size) {
    glm::vec3 h = glm::abs(size) * 0.5f;
    Builder b;
    // Each face: (centre, u = viewer's right, v = viewer's up) as seen from outside.
    AddFace(b, {h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});
    AddFace(b, {-h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
    AddFace(b, {0, h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z});
    AddFace(b, {0, -h.y, 0}, {h.x, 0, 0}, {0, 0, h.z});
    AddFace(b, {0, 0, h.z}, {h.x, 0, 0}, {0, h.y, 0});
    AddFace(b, {0, 0, -h.z}, {-h.x, 0, 0}, {0, h.y, 0});
    return b.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Sphere(float radius, int segments) {
    const int around = std::max(3, segments);
    const int rows = std::max(2, segments / 2);
    const float r = std::abs(radius);
    Builder b;
    for (int i = 0; i <= rows; ++i) {
        float phi = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rows); // 0 at +y
        for (int j = 0; j <= around; ++j) {
            float theta = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(around);
            glm::vec3 n(math::Sin(phi) * math::Cos(theta), math::Cos(phi), math::Sin(phi) * math::Sin(theta));
            b.Add(n * r, n,
                  {static_cast<float>(j) / static_cast<float>(around), 1.0f - static_cast<float>(i) / static_cast<float>(rows)});
        }
    }
    const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(i * (around + 1) + j); };
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < around; ++j) {
            // Row i+1 lies below row i; column j+1 turns from +x toward +z.
            std::uint32_t a = at(i, j), d = at(i, j + 1), bb = at(i + 1, j), c = at(i + 1, j + 1);
            if (i != 0) b.Triangle(a, d, bb);        // a and d meet at the north pole
            if (i != rows - 1) b.Triangle(d, c, bb); // bb and c meet at the south pole
        }
    return b.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Cylinder(float radius, float height, int sides) {
    const int n = std::max(3, sides);
    const float r = std::abs(radius);
    const float h = std::abs(height) * 0.5f;
    Builder b;
    const auto dir = [&](int j) {
        float theta = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(n);
        return glm::vec3(math::Sin(theta), 0.0f, math::Cos(theta));
    };
    // Side: bottom ring then top ring, with a seam column for the uvs.
    for (int level = 0; level < 2; ++level)
        for (int j = 0; j <= n; ++j) {
            glm::vec3 d = dir(j);
            b.Add(d * r + glm::vec3(0, level ? h : -h, 0), d,
                  {static_cast<float>(j) / static_cast<float>(n), static_cast<float>(level)});
        }
    for (int j = 0; j < n; ++j) {
        auto a = static_cast<std::uint32_t>(j), bb = a + 1;
        auto d = static_cast<std::uint32_t>(n + 1 + j), c = d + 1;
        b.Triangle(a, bb, d);
        b.Triangle(bb, c, d);
    }
    // Caps: fans with their own vertices for flat normals.
    for (int top = 0; top < 2; ++top) {
        float y = top ? h : -h;
        glm::vec3 normal(0, top ? 1.0f : -1.0f, 0);
        std::uint32_t center = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
        for (int j = 0; j <= n; ++j) {
            glm::vec3 d = dir(j);
            b.Add(d * r + glm::vec3(0, y, 0), normal, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
        }
        for (int j = 0; j < n; ++j) {
            auto p = center + 1 + static_cast<std::uint32_t>(j);
            if (top)
                b.Triangle(center, p, p + 1);
            else
                b.Triangle(center, p + 1, p);
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Quad(float width, float height) {
    Builder b;
    AddFace(b, {0, 0, 0}, {-std::abs(width) * 0.5f, 0, 0}, {0, std::abs(height) * 0.5f, 0});
    return b.Finish();
}

std::shared_ptr<Mesh> MeshPrimitives::Plane(float width, float depth, int subdivisions) {
    const int s = std::max(1, subdivisions);
    const float w = std::abs(width), d = std::abs(depth);
    Builder b;
    for (int row = 0; row <= s; ++row)
        for (int col = 0; col <= s; ++col) {
            float u = static_cast<float>(col) / static_cast<float>(s);
            float v = static_cast<float>(row) / static_cast<float>(s);
            b.Add({-w * 0.5f + w * u, 0.0f, d * 0.5f - d * v}, {0, 1, 0}, {u, v});
        }
    const auto at = [&](int row, int col) { return static_cast<std::uint32_t>(row * (s + 1) + col); };
    for (int row = 0; row < s; ++row)
        for (int col = 0; col < s; ++col) {
            std::uint32_t a = at(row, col), bb = at(row, col + 1), c = at(row + 1, col + 1), dd = at(row + 1, col);
            b.Triangle(a, bb, c);
            b.Triangle(a, c, dd);
        }
    return b.Finish();
}

} // namespace engine
