#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/object/RectTransform.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return AsRectTransform(&GetTransform()); }

Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(glm::vec2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rect = GetRectTransform();
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

void Graphic::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("color", color);
    v("raycastTarget", raycastTarget);
}

} // namespace engine
