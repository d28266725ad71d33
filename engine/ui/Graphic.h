#pragma once
// Graphic: a visible UI element, the base of Image and Text. Graphics are what the
// event system hits: the pointer lands on the topmost active, enabled Graphic with
// raycastTarget set, and its event goes to the nearest handler at or above it.
//
// A graphic is drawn on its root Canvas while it is active and enabled (it is a
// UiRenderable); a disabled nested Canvas between them hides it. Subclasses draw
// themselves in DrawUi; this base draws a plain rectangle in its colour.
#include <glm/glm.hpp>

#include "engine/object/Color.h"
#include "engine/render/UiRenderable.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public UiRenderable {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    /// The RectTransform of this object, or null (a graphic without one is never hit).
    RectTransform* GetRectTransform() const;
    /// Whether the screen point falls on this graphic, seen through `eventCamera`
    /// (null: overlay). The default tests the rectangle.
    virtual bool Raycast(glm::vec2 screenPoint, const Camera* eventCamera) const;

    UiSurface* DrawSurface() const override;
    /// The material of an enabled GraphicMaterial on this object, else the default.
    const Material* UiMaterial() const override;
    void DrawUi(UiDrawContext& context) override;

    void Reflect(FieldVisitor& visitor) override;

protected:
    /// A quad over the local rectangle (x0, y0)-(x1, y1) of this graphic's RectTransform.
    void AddLocalQuad(UiDrawContext& context, float x0, float y0, float x1, float y1, glm::vec2 uv0, glm::vec2 uv1,
                      const Texture2D* texture) const;
    /// The same, showing what was drawn into a render texture.
    void AddLocalQuad(UiDrawContext& context, float x0, float y0, float x1, float y1, glm::vec2 uv0, glm::vec2 uv1,
                      RenderTexture& texture) const;
};

} // namespace engine
