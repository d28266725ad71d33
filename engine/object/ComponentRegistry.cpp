#include "engine/object/ComponentRegistry.h"

#include <algorithm>

namespace engine {

const MethodInfo* ComponentType::FindMethod(const std::string& methodName) const {
    for (const ComponentType* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    thread_local ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(const std::string& name, std::type_index type,
                                      std::function<std::unique_ptr<Component>()> create) {
    auto& slot = byName[name];
    if (!slot) slot = std::make_unique<ComponentType>();
    slot->name = name;
    slot->cppType = type;
    slot->create = std::move(create);
    slot->methods.clear();
    return *slot;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    const ComponentType* t = Find(name);
    if (!t) return nullptr;
    auto c = t->create();
    c->registeredType = t;
    return c;
}

} // namespace engine

#include "engine/object/Event.h"

namespace engine {

void InvokePersistentCall(const PersistentCall& call, std::type_index argumentType, const void* argument) {
    Component* target = call.target.Get();
    if (!target || !call.method) return;
    if (call.method->argumentType == typeid(void))
        call.method->invoke(*target, nullptr);
    else if (call.method->argumentType == argumentType)
        call.method->invoke(*target, argument);
}

} // namespace engine
