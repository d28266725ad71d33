#pragma once
// NamedSceneObject: a scene object paired with a name, for lists set in templates.
//
//   std::vector<NamedSceneObject> tabs;   // v("tabs", tabs): [{"name": "Shop", "sceneObject": {"ref": "Tabs/Shop"}}]
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class FieldVisitor;
}

namespace Tessel::Core::UI {

struct NamedSceneObject {
    std::string name;
    engine::Ref<engine::GameObject> sceneObject;

    void Reflect(engine::FieldVisitor& visitor);
};

} // namespace Tessel::Core::UI
