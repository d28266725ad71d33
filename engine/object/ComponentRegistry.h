#pragma once
// The component registry: the type names that object templates use, how to make
// each type, and the methods that persistent event bindings may call.
//
// Registration is explicit, one line per type, in each layer's registration
// function (static libraries drop self-registering globals):
//
//   registry.Register<DrawView>("DrawView")
//       .Method("BeginDrag", &DrawView::BeginDrag)   // void (DrawView::*)(const PointerEventData&)
//       .Method("EndDrag", &DrawView::EndDrag);
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/object/Component.h"

namespace engine {

struct MethodInfo {
    std::string name;
    /// typeid(void) for a method without argument, else the argument's decayed type.
    std::type_index argumentType = typeid(void);
    /// `argument` points at a value of argumentType, or is null.
    std::function<void(Component&, const void* argument)> invoke;
};

struct ComponentType {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<MethodInfo> methods;
    const ComponentType* base = nullptr;

    /// Searches this type, then its registered bases.
    const MethodInfo* FindMethod(const std::string& methodName) const;
};

template <class T> class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& t) : type(t) {}

    ComponentTypeBuilder& Method(const std::string& name, void (T::*method)()) {
        type.methods.push_back({name, typeid(void), [method](Component& c, const void*) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    template <class A> ComponentTypeBuilder& Method(const std::string& name, void (T::*method)(const A&)) {
        type.methods.push_back({name, typeid(A), [method](Component& c, const void* arg) {
                                    (static_cast<T&>(c).*method)(*static_cast<const A*>(arg));
                                }});
        return *this;
    }
    template <class A> ComponentTypeBuilder& Method(const std::string& name, void (T::*method)(A)) {
        using D = std::decay_t<A>;
        type.methods.push_back({name, typeid(D), [method](Component& c, const void* arg) {
                                    (static_cast<T&>(c).*method)(*static_cast<const D*>(arg));
                                }});
        return *this;
    }

private:
    ComponentType& type;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T> ComponentTypeBuilder<T> Register(const std::string& name) {
        ComponentType& t = Add(name, typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
        return ComponentTypeBuilder<T>(t);
    }

    const ComponentType* Find(const std::string& name) const;

    /// Makes a component by type name; null when the name is unknown.
    std::unique_ptr<Component> Create(const std::string& name) const;

private:
    ComponentType& Add(const std::string& name, std::type_index type, std::function<std::unique_ptr<Component>()> create);
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName;
};

} // namespace engine
