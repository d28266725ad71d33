#include "engine/object/GameObject.h"

#include <algorithm>

#include "engine/object/Behaviour.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Scene.h"

namespace engine {

GameObject::GameObject(std::string objectName, bool rect) {
    SetName(std::move(objectName));
    std::unique_ptr<Transform> t;
    if (rect)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    t->gameObject = this;
    transform = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, so that no child outlives the transform it points at.
    while (!ownedChildren.empty()) ownedChildren.pop_back();
    components.clear();
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = transform; t; t = t->Parent())
        if (!t->GetGameObject().activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    bool was = ActiveInHierarchy();
    activeSelf = value;
    if (scene) scene->OnHierarchyActivityMaybeChanged(*this, was);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject = this;
    components.push_back(std::move(component));
    if (scene) scene->OnComponentAdded(*raw);
    return raw;
}

bool GameObject::VisitDepthFirst(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (Transform* child : transform->Children()) {
        const GameObject& c = child->GetGameObject();
        if (!includeInactive && !c.activeSelf) continue;
        if (!c.VisitDepthFirst(includeInactive, visit)) return false;
    }
    return true;
}

int GameObject::AddDestroyListener(std::function<void()> listener) {
    destroyListeners.emplace_back(nextListenerId, std::move(listener));
    return nextListenerId++;
}

std::string GameObject::Describe() const { return "'" + Name() + "'"; }

std::unique_ptr<GameObject> GameObject::ReleaseFromOwner() {
    Transform* parent = transform->parent;
    if (!parent) return scene ? scene->ReleaseRoot(*this) : nullptr;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), transform), siblings.end());
    transform->parent = nullptr;
    transform->InvalidateWorldCache();
    auto& owned = parent->GetGameObject().ownedChildren;
    for (auto it = owned.begin(); it != owned.end(); ++it)
        if (it->get() == this) {
            std::unique_ptr<GameObject> self = std::move(*it);
            owned.erase(it);
            return self;
        }
    return nullptr;
}

void GameObject::AttachChild(std::unique_ptr<GameObject> child) {
    child->transform->parent = transform;
    child->transform->InvalidateWorldCache();
    transform->children.push_back(child->transform);
    ownedChildren.push_back(std::move(child));
}

} // namespace engine
