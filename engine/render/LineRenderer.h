#pragma once
// LineRenderer: a polyline drawn as a camera-facing ribbon.
//
//   line->SetPositions({a, b, c});
//   line->startWidth = 0.2f; line->endWidth = 0.05f;
//   line->GetMaterial()->SetColor("_Color", faded);  // this line's own material
//
// Width and colour run from the start values at the first point to the end values
// at the last, by distance along the line. Points are world positions when
// `useWorldSpace`, else local to the object. numCapVertices / numCornerVertices
// are kept as settings; BuildStrip does not round caps or corners.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace engine {

class LineRenderer : public Renderable {
public:
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f; ///< local or world units, as the points
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    bool useWorldSpace = true;
    int numCapVertices = 0;
    int numCornerVertices = 0;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Grows with points at the origin or drops points from the end.
    void SetPositionCount(int count);
    /// Out-of-range indices log an error and change nothing.
    void SetPosition(int index, const glm::vec3& position);
    /// The point, or (0, 0, 0) with an error logged for an out-of-range index.
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> value) { positions = std::move(value); }
    const std::vector<glm::vec3>& Positions() const { return positions; }

    /// Same contract as MeshRenderer: an own clone of the shared material, made on first call.
    std::shared_ptr<Material> GetMaterial();
    std::shared_ptr<Material> GetSharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<Material> value);
    std::shared_ptr<Material> RenderMaterial() const { return instance ? instance : material; }

    /// The ribbon as a triangle list, in the space of the points. `viewDirection`
    /// points from the eye into the scene (the camera's forward, in the same space);
    /// the ribbon lies across it and its front faces (counter-clockwise) face the eye.
    /// Two vertices per point: 2i on the one side, 2i + 1 on the other, half the
    /// width from the point. Fewer than two points give empty outputs. The outputs
    /// are overwritten.
    void BuildStrip(const glm::vec3& viewDirection, std::vector<glm::vec3>& outVertices, std::vector<Color>& outColors,
                    std::vector<std::uint32_t>& outIndices) const;

    /// The ribbon faces the camera: built for each camera that draws it.
    bool CollectDynamic(glm::vec3& center) const override;
    const Material* BuildDynamic(const Transform& camera, DynamicGeometry& out) const override;

    void Reflect(FieldVisitor& visitor) override;

private:
    std::vector<glm::vec3> positions;
    std::shared_ptr<Material> material;
    std::shared_ptr<Material> instance;
    // Scratch of BuildDynamic, kept so that drawing allocates nothing once warm.
    mutable std::vector<glm::vec3> stripVertices;
    mutable std::vector<Color> stripColors;
    mutable std::vector<std::uint32_t> stripIndices;
};

} // namespace engine
