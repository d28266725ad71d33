/*
 * Finds the single panel manager or makes it on first use from the template at TEMPLATE_PATH; a
 * template that is missing or has no GUIManager on its root raises std::runtime_error, so callers
 * never get a null.
 */
#include "panels/GUIManager.h"

#include <stdexcept>

#include "engine/object/GameObject.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace Velkin::GUI {

GUIManager& GUIManager::instance() {
    // The cast gives null both when no manager is registered and when it is of another type.
    if (auto* found = dynamic_cast<GUIManager*>(SingletonMono<GUIManagerBase>::instance())) return *found;
    auto prefab = engine::Resources::Load<engine::Prefab>(TEMPLATE_PATH);
    if (!prefab) throw std::runtime_error(std::string("GUIManager: no manager template at \"") + TEMPLATE_PATH + "\"");
    // Awake of the copy registers it as the single manager inside this call.
    engine::GameObject* copy = engine::Instantiate(prefab, nullptr);
    GUIManager* manager = copy ? copy->GetComponent<GUIManager>() : nullptr;
    if (!manager)
        throw std::runtime_error(std::string("GUIManager: the template \"") + TEMPLATE_PATH + "\" has no GUIManager on its root");
    return *manager;
}

void GUIManager::ResetForTests() { SingletonMono<GUIManagerBase>::ResetForTests(); }

} // namespace Velkin::GUI
