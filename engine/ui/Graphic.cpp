#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/object/RectTransform.h"
#include "engine/render/GraphicMaterial.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return AsRectTransform(&GetTransform()); }

bool Graphic::Raycast(glm::vec2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rect = GetRectTransform();
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

UiSurface* Graphic::DrawSurface() const {
    // The outermost canvas is the surface; a disabled canvas below it hides what it holds.
    Canvas* outermost = nullptr;
    bool isHidden = false;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        Canvas* c = t->GetGameObject().GetComponent<Canvas>();
        if (!c) continue;
        if (outermost && !outermost->Enabled()) isHidden = true;
        outermost = c;
    }
    return isHidden ? nullptr : outermost;
}

const Material* Graphic::UiMaterial() const {
    const auto* gm = GetGameObject().GetComponent<GraphicMaterial>();
    return gm && gm->Enabled() ? gm->material.get() : nullptr;
}

void Graphic::DrawUi(UiDrawContext& context) {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Rect r = rect->GetRect();
    AddLocalQuad(context, r.x, r.y, r.x + r.width, r.y + r.height, glm::vec2(0.0f), glm::vec2(1.0f), nullptr);
}

void Graphic::AddLocalQuad(UiDrawContext& context, float x0, float y0, float x1, float y1, glm::vec2 uv0, glm::vec2 uv1,
                           const Texture2D* texture) const {
    glm::mat4 m = GetTransform().LocalToWorldMatrix();
    glm::vec3 corners[4] = {glm::vec3(m * glm::vec4(x0, y0, 0, 1)), glm::vec3(m * glm::vec4(x0, y1, 0, 1)),
                            glm::vec3(m * glm::vec4(x1, y1, 0, 1)), glm::vec3(m * glm::vec4(x1, y0, 0, 1))};
    context.AddQuad(corners, uv0, uv1, color, texture);
}

void Graphic::AddLocalQuad(UiDrawContext& context, float x0, float y0, float x1, float y1, glm::vec2 uv0, glm::vec2 uv1,
                           RenderTexture& texture) const {
    glm::mat4 m = GetTransform().LocalToWorldMatrix();
    glm::vec3 corners[4] = {glm::vec3(m * glm::vec4(x0, y0, 0, 1)), glm::vec3(m * glm::vec4(x0, y1, 0, 1)),
                            glm::vec3(m * glm::vec4(x1, y1, 0, 1)), glm::vec3(m * glm::vec4(x1, y0, 0, 1))};
    context.AddQuad(corners, uv0, uv1, color, texture);
}

void Graphic::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("color", color);
    v("raycastTarget", raycastTarget);
}

} // namespace engine
