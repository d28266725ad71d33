#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/object/RectTransform.h"
#include "engine/render/Texture2D.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

void Image::DrawUi(UiDrawContext& context) {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Rect r = rect->GetRect();
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    glm::vec2 uv0{0.0f}, uv1{1.0f};
    const Texture2D* texture = nullptr;
    if (!sprite.empty()) {
        texture = context.Sprite(sprite);
        if (preserveAspect && texture->Width() > 1) {
            float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
            float w = r.width, h = r.height;
            if (w / std::max(h, 1e-6f) > aspect) w = h * aspect; else h = w / aspect;
            float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
            x0 = cx - w * 0.5f, x1 = cx + w * 0.5f, y0 = cy - h * 0.5f, y1 = cy + h * 0.5f;
        }
    }
    if (type == ImageType::Filled) {
        float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        x1 = x0 + (x1 - x0) * f;
        uv1.x = f;
    }
    AddLocalQuad(context, x0, y0, x1, y1, uv0, uv1, texture);
}

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("sprite", sprite);
    v("preserveAspect", preserveAspect);
    // "type" names the component in a template, so the image type goes by another name.
    v("imageType", type);
    v("fillAmount", fillAmount);
}

} // namespace engine
