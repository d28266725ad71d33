#include "engine/ui/RawImage.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/Fields.h"

namespace engine {

void RawImage::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("texture", texture);
    glm::vec4 uv(uvRect.x, uvRect.y, uvRect.width, uvRect.height);
    if (v("uvRect", uv)) uvRect = Rect{uv.x, uv.y, uv.z, uv.w};
}

} // namespace engine
