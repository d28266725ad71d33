#pragma once
// Component: a piece of behaviour or data attached to a GameObject.
//
// A component is created by GameObject::AddComponent<T>() or by an object
// template. Its constructor must have no side effects (templates build
// components to validate them and throw them away); do set-up in Awake.
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;
struct ComponentType;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject; }
    /// Null while the component is being made, before it joins its object.
    GameObject* GameObjectOrNull() const { return gameObject; }
    Transform& GetTransform() const;

    /// The registered type name (object templates) or the C++ type name.
    std::string TypeName() const;
    std::string Describe() const override;

    /// Declares the serialised fields, in order. Overrides call the base first.
    virtual void Reflect(FieldVisitor& visitor);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    bool CompareTag(const std::string& tag) const;

    /// Set by the registry when the component was made by type name.
    const ComponentType* registeredType = nullptr;

private:
    friend class GameObject;
    GameObject* gameObject = nullptr;
};

} // namespace engine
