#include "engine/ui/Image.h"

#include "engine/resources/Fields.h"

namespace engine {

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("sprite", sprite);
    v("preserveAspect", preserveAspect);
    // "type" names the component in a template, so the image type goes by another name.
    v("imageType", type);
    v("fillCenter", fillCenter);
    v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    v("fillMethod", fillMethod);
    v("fillOrigin", fillOrigin);
    v("fillAmount", fillAmount);
    v("fillClockwise", fillClockwise);
}

} // namespace engine
