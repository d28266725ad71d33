#include "engine/ui/RawImage.h"

#include "engine/render/Texture2D.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

void RawImage::DrawUi(UiDrawContext& context) {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Rect r = rect->GetRect();
    glm::vec2 uv0(uvRect.x, uvRect.y), uv1 = uv0 + glm::vec2(uvRect.width, uvRect.height);
    if (renderTexture)
        AddLocalQuad(context, r.x, r.y, r.x + r.width, r.y + r.height, uv0, uv1, *renderTexture);
    else
        AddLocalQuad(context, r.x, r.y, r.x + r.width, r.y + r.height, uv0, uv1, texture.get());
}

void RawImage::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("texture", texture);
    glm::vec4 uv(uvRect.x, uvRect.y, uvRect.width, uvRect.height);
    if (v("uvRect", uv)) uvRect = Rect{uv.x, uv.y, uv.z, uv.w};
}

} // namespace engine
