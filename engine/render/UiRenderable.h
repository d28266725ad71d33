#pragma once
// UiRenderable: a UI graphic that the render pipeline draws on its surface (Image,
// Text). It joins the RenderRegistry while active and enabled; each frame the
// pipeline takes the registered graphics of every surface in hierarchy order (a
// parent before its children, siblings in order) and asks each for its quads.
//
//   void MyGraphic::DrawUi(UiDrawContext& context) {
//       glm::vec3 corners[4] = ...;             // world positions, clockwise from bottom left
//       context.AddQuad(corners, {0, 0}, {1, 1}, color, sprite->Texture().get());
//   }
#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/RenderRegistry.h"
#include "engine/object/Color.h"

namespace engine {

class Material;
class RenderTexture;
class Texture2D;
class UiSurface;
struct TextImageRequest;

/// A corner of UI geometry: world position and texture coordinates.
struct UiVertex {
    glm::vec3 position;
    glm::vec2 uv;
};

/// What a graphic may use while it draws.
class UiDrawContext {
public:
    virtual ~UiDrawContext() = default;
    /// Pixels per unit of the surface being drawn.
    virtual float PixelsPerUnit() const = 0;
    /// One quad: corners bottom left, top left, top right, bottom right; uv0 at the
    /// bottom left, uv1 at the top right. `texture` null: white.
    virtual void AddQuad(const glm::vec3 corners[4], glm::vec2 uv0, glm::vec2 uv1, const Color& color,
                         const Texture2D* texture) = 0;
    /// The same quad showing what was drawn into `texture`. A context that cannot
    /// sample render textures draws the quad white.
    virtual void AddQuad(const glm::vec3 corners[4], glm::vec2 uv0, glm::vec2 uv1, const Color& color, RenderTexture& texture) {
        (void)texture;
        AddQuad(corners, uv0, uv1, color, static_cast<const Texture2D*>(nullptr));
    }
    /// Triangles (three indices each, into `vertices`), all in one colour.
    virtual void AddTriangles(const UiVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                              std::size_t indexCount, const Color& color, const Texture2D* texture) = 0;
    /// Whether TextImage can give images (a text rasteriser and a drawing backend).
    virtual bool CanDrawText() const = 0;
    /// The rasterised image of `request`, kept per `ownerId` while it is unchanged and
    /// `isDirty` is false; null when there is nothing to draw.
    virtual const Texture2D* TextImage(int ownerId, const TextImageRequest& request, bool isDirty) = 0;
};

class UiRenderable : public RenderRegistryMember<UiRenderable> {
public:
    /// The surface this graphic is drawn on, or null when it is not drawn (no
    /// surface, or a disabled nested one between it and its root).
    virtual UiSurface* DrawSurface() const = 0;
    /// The material to draw with; null: the default UI material.
    virtual const Material* UiMaterial() const { return nullptr; }
    /// Adds this frame's quads.
    virtual void DrawUi(UiDrawContext& context) = 0;
};

} // namespace engine
