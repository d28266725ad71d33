#include "engine/ui/Text.h"

#include "engine/resources/Fields.h"

namespace engine {

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    isDirty = true;
}

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("font", font);
    v("bold", bold);
    if (v.IsReading()) isDirty = true;
}

} // namespace engine
