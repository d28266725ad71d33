#pragma once
// GameObject: a node of the scene that carries components and one Transform.
//
// Create objects through the scene (Scene::CreateGameObject) or by instantiating
// a template; the scene owns them. Hold them as Ref<GameObject>.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    /// A detached object (not in any scene). `rect`: give it a RectTransform.
    explicit GameObject(std::string name = "GameObject", bool rect = false);
    ~GameObject() override;

    Transform& GetTransform() const { return *transform; }
    Scene* GetScene() const { return scene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    /// Activation runs Awake/OnEnable (or OnDisable) on the subtree's behaviours.
    void SetActive(bool value);

    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(const std::string& value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }

    /// True between Destroy() and the end of the frame.
    bool IsDestroyRequested() const { return isDestroyRequested; }
    /// Kept across Scene::Load.
    bool IsPersistent() const { return isPersistent; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_base_of_v<Transform, T>, "every GameObject already has its Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AddComponent(std::move(component));
        return raw;
    }
    /// Takes ownership; in a scene, the component wakes at once if the object is active.
    Component* AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    template <class T> T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    /// Depth first, this object first, a parent before its children. Without
    /// `includeInactive`, inactive objects (and so their subtrees) are skipped.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitDepthFirst(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitDepthFirst(includeInactive, [&](const GameObject& o) {
            for (auto& c : o.components)
                if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
            return true;
        });
        return found;
    }
    /// This object, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = transform; t; t = t->Parent())
            if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    /// Calls `visit` on this object and its descendants, depth first, a parent before
    /// its children, while `visit` returns true.
    bool VisitDepthFirst(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

    /// Attaches a detached object as the last child (used while building trees off-scene).
    void AdoptDetachedChild(std::unique_ptr<GameObject> child) { AttachChild(std::move(child)); }

    /// Called once when the object is destroyed (before its components go). Returns an id.
    int AddDestroyListener(std::function<void()> listener);

    std::string Describe() const override;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    /// Moves ownership of this object out of its owner (its parent object or the
    /// scene's roots) and unlinks it from the parent's ordered children.
    std::unique_ptr<GameObject> ReleaseFromOwner();
    /// Attaches a detached object (owner: the caller) as the last child.
    void AttachChild(std::unique_ptr<GameObject> child);

    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> ownedChildren; // order is Transform::children's
    Transform* transform = nullptr;
    Scene* scene = nullptr;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool isDestroyRequested = false;
    bool isDestroying = false;
    bool isPersistent = false;
    std::vector<std::pair<int, std::function<void()>>> destroyListeners;
    int nextListenerId = 1;
};

// Component's search shortcuts, defined here where GameObject is complete.
template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }

} // namespace engine
