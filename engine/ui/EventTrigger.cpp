#include "engine/ui/EventTrigger.h"

#include "engine/object/FieldVisitor.h"

namespace engine {

void EventTrigger::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("pointerDown", pointerDown);
    v("pointerUp", pointerUp);
    v("pointerClick", pointerClick);
    v("beginDrag", beginDrag);
    v("drag", drag);
    v("endDrag", endDrag);
}

} // namespace engine
