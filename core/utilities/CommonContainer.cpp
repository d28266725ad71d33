#include "core/utilities/CommonContainer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"

namespace Tessel::Core::UI {

namespace {
bool Holds(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const engine::Ref<engine::GameObject>& r) { return r.Get() == object; });
}
} // namespace

void CommonContainer::Awake() {
    for (auto& t : templates)
        if (engine::GameObject* o = t.Get()) o->SetActive(false);
}

engine::GameObject* CommonContainer::InstantiateElement(int index) {
    if (index < 0 || index >= static_cast<int>(templates.size()) || !templates[static_cast<size_t>(index)]) {
        engine::Log::Error("CommonContainer '", GetGameObject().Name(), "': no template at index ", index, " (", templates.size(),
                           " templates)");
        return nullptr;
    }
    return CloneAndAdd(*templates[static_cast<size_t>(index)]);
}

bool CommonContainer::HasKey(const std::string& name) const {
    return std::any_of(templates.begin(), templates.end(),
                       [&](const engine::Ref<engine::GameObject>& t) { return t && t->Name() == name; });
}

engine::GameObject* CommonContainer::InstantiateByName(const std::string& name) {
    for (auto& t : templates)
        if (t && t->Name() == name) return CloneAndAdd(*t);
    throw std::out_of_range(name + " could not be found");
}

engine::GameObject* CommonContainer::CloneAndAdd(const engine::GameObject& original) {
    engine::GameObject* clone = engine::Instantiate(original, nullptr);
    if (!clone) return nullptr; // the engine has logged why
    // The element is its first behaviour; a template without one is added as a plain object.
    AddObject(*clone);
    elements.emplace_back(clone);
    return clone;
}

void CommonContainer::Add(engine::Behaviour& element) { AddObject(element.GetGameObject()); }

void CommonContainer::AddObject(engine::GameObject& element) {
    element.GetTransform().SetParent(&GetTransform(), false);
    element.SetActive(true);
    if (engine::GameObject* empty = emptyMessage.Get()) empty->SetActive(false);
    ++count;
}

void CommonContainer::Clear() {
    std::vector<engine::Ref<engine::GameObject>> keep = persistentContents;
    std::vector<engine::Ref<engine::GameObject>> templateList = templates;
    std::vector<engine::Ref<engine::GameObject>> doomed;
    for (engine::Transform* child : GetTransform().Children()) {
        engine::GameObject* o = &child->GetGameObject();
        if (Holds(templateList, o) || o == emptyMessage.Get() || Holds(keep, o)) continue;
        doomed.emplace_back(o);
    }
    for (auto& o : doomed) engine::Destroy(o);
    if (engine::GameObject* empty = emptyMessage.Get()) empty->SetActive(true);
    elements.clear();
    count = 0;
}

void CommonContainer::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("templates", templates);
    v("persistentContents", persistentContents);
    v("emptyMessage", emptyMessage);
}

} // namespace Tessel::Core::UI
