#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/data/Log.h"
#include "engine/object/Transform.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

namespace {

constexpr float EPSILON = 1e-6f;

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float len = glm::length(v);
    return len > EPSILON ? v / len : glm::vec3(0.0f);
}

// Any unit vector at right angles to the unit vector `d`.
glm::vec3 AnyPerpendicular(const glm::vec3& d) {
    glm::vec3 axis = std::abs(d.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(d, axis));
}

} // namespace

void LineRenderer::SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<size_t>(count) : 0, glm::vec3(0.0f)); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Error(Describe(), ": SetPosition index ", index, " out of range (count ", PositionCount(), ")");
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Error(Describe(), ": GetPosition index ", index, " out of range (count ", PositionCount(), ")");
        return glm::vec3(0.0f);
    }
    return positions[static_cast<size_t>(index)];
}

std::shared_ptr<Material> LineRenderer::GetMaterial() {
    if (!instance && material) instance = material->Clone();
    return instance;
}

void LineRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    instance.reset();
}

void LineRenderer::BuildStrip(const glm::vec3& viewDirection, std::vector<glm::vec3>& outVertices, std::vector<Color>& outColors,
                              std::vector<std::uint32_t>& outIndices) const {
    outVertices.clear();
    outColors.clear();
    outIndices.clear();
    const size_t n = positions.size();
    if (n < 2) return;

    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(positions[i] - positions[i - 1]);
    const float total = along.back();

    glm::vec3 view = SafeNormalize(viewDirection);
    if (view == glm::vec3(0.0f)) view = glm::vec3(0, 0, 1);
    glm::vec3 lastSide(0.0f);
    outVertices.reserve(2 * n);
    outColors.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        // Fraction along the line; by index when every point coincides.
        float f = total > EPSILON ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        float halfWidth = 0.5f * widthMultiplier * (startWidth + (endWidth - startWidth) * f);
        Color color = Color::Lerp(startColor, endColor, f);

        const glm::vec3& before = positions[i == 0 ? 0 : i - 1];
        const glm::vec3& after = positions[i + 1 < n ? i + 1 : n - 1];
        glm::vec3 side = SafeNormalize(glm::cross(view, SafeNormalize(after - before)));
        // Repeated points, or a segment seen end-on: keep the previous side.
        if (side == glm::vec3(0.0f)) side = lastSide;
        if (side == glm::vec3(0.0f)) {
            for (size_t k = 0; k + 1 < n && side == glm::vec3(0.0f); ++k)
                side = SafeNormalize(glm::cross(view, SafeNormalize(positions[k + 1] - positions[k])));
            if (side == glm::vec3(0.0f)) side = AnyPerpendicular(view);
        }
        lastSide = side;

        outVertices.push_back(positions[i] - side * halfWidth);
        outVertices.push_back(positions[i] + side * halfWidth);
        outColors.push_back(color);
        outColors.push_back(color);
    }
    outIndices.reserve(6 * (n - 1));
    for (size_t i = 0; i + 1 < n; ++i) {
        auto a = static_cast<std::uint32_t>(2 * i); // a: this point, first side; a + 1 its other side
        outIndices.insert(outIndices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

void LineRenderer::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("positions", positions);
    v("startColor", startColor);
    v("endColor", endColor);
    v("startWidth", startWidth);
    v("endWidth", endWidth);
    v("widthMultiplier", widthMultiplier);
    v("useWorldSpace", useWorldSpace);
    if (v("material", material) && v.IsReading()) instance.reset();
    v("numCapVertices", numCapVertices);
    v("numCornerVertices", numCornerVertices);
}

bool LineRenderer::CollectDynamic(glm::vec3& center) const {
    if (PositionCount() < 2) return false;
    center = (positions.front() + positions.back()) * 0.5f;
    if (!useWorldSpace) center = GetTransform().TransformPoint(center);
    return true;
}

const Material* LineRenderer::BuildDynamic(const Transform& camera, DynamicGeometry& out) const {
    glm::vec3 viewDirection = camera.Forward();
    const Transform& lt = GetTransform();
    if (!useWorldSpace) viewDirection = lt.InverseTransformDirection(viewDirection);
    stripIndices.clear();
    BuildStrip(viewDirection, stripVertices, stripColors, stripIndices);
    if (stripVertices.empty()) return nullptr;
    glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : lt.LocalToWorldMatrix();
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    size_t rings = stripVertices.size() / 2;
    for (size_t i = 0; i < stripVertices.size(); ++i) {
        float u = rings > 1 ? static_cast<float>(i / 2) / static_cast<float>(rings - 1) : 0.0f;
        out.vertices.push_back(
            {glm::vec3(m * glm::vec4(stripVertices[i], 1.0f)), {u, static_cast<float>(i % 2)}, stripColors[i]});
    }
    for (std::uint32_t index : stripIndices) out.indices.push_back(base + index);
    return RenderMaterial().get();
}

} // namespace engine
