#include "core/utilities/CommonListElement.h"

#include "engine/object/FieldVisitor.h"

namespace Tessel::Core::UI {

void CommonListElement::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("id", id);
    v("buttons", buttons);
    v("images", images);
    v("texts", texts);
    v("sceneObjects", sceneObjects);
    v("toggles", toggles);
    v("sliders", sliders);
    v("rawImages", rawImages);
    v("containers", containers);
    v("elements", elements);
    v("templates", templates);
}

} // namespace Tessel::Core::UI
