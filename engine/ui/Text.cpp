#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/object/RectTransform.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    isDirty = true;
}

void Text::DrawUi(UiDrawContext& context) {
    const RectTransform* rect = GetRectTransform();
    if (!rect || text.empty() || !context.CanDrawText()) {
        ClearDirty();
        return;
    }
    const float pixelsPerUnit = context.PixelsPerUnit();
    Rect r = rect->GetRect();
    int anchor = static_cast<int>(alignment);
    int column = anchor % 3, row = anchor / 3;
    TextImageRequest request;
    request.text = text;
    request.fontPath = TextRasterizer::ResolveFont(font);
    request.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit)));
    request.bold = bold;
    request.wrapWidth = isShrinkToFit ? 0 : std::max(0, static_cast<int>(std::lround(r.width * pixelsPerUnit)));
    request.horizontalAlign = column;
    const Texture2D* image = context.TextImage(GetInstanceID(), request, IsDirty());
    ClearDirty();
    if (!image) return;
    float w = static_cast<float>(image->Width()) / pixelsPerUnit, h = static_cast<float>(image->Height()) / pixelsPerUnit;
    if (isShrinkToFit && w > r.width && r.width > 0) {
        h *= r.width / w; // the same image drawn smaller keeps its proportions
        w = r.width;
    }
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    AddLocalQuad(context, x, y, x + w, y + h, {0.0f, 0.0f}, {1.0f, 1.0f}, image);
}

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("font", font);
    v("bold", bold);
    v("isShrinkToFit", isShrinkToFit);
    if (v.IsReading()) isDirty = true;
}

} // namespace engine
