#include "panels/CloneScript.h"

#include "engine/object/FieldVisitor.h"

namespace Velkin::GUI {

void CloneScript::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("newName", newName);
    v("newPath", newPath);
}

} // namespace Velkin::GUI
