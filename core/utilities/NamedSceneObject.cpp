#include "core/utilities/NamedSceneObject.h"

#include "engine/object/FieldVisitor.h"

namespace Tessel::Core::UI {

void NamedSceneObject::Reflect(engine::FieldVisitor& v) {
    v("name", name);
    v("sceneObject", sceneObject);
}

} // namespace Tessel::Core::UI
