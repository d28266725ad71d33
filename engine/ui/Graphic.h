#pragma once
// Graphic: a visible UI element, the base of Image and Text. Graphics are what the
// event system hits: the pointer lands on the topmost active, enabled Graphic with
// raycastTarget set, and its event goes to the nearest handler at or above it.
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Color.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    /// The RectTransform of this object, or null (a graphic without one is never hit).
    RectTransform* GetRectTransform() const;
    /// The nearest Canvas at or above this object, or null.
    Canvas* GetCanvas() const;
    /// Whether the screen point falls on this graphic, seen through `eventCamera`
    /// (null: overlay). The default tests the rectangle.
    virtual bool Raycast(glm::vec2 screenPoint, const Camera* eventCamera) const;

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace engine
