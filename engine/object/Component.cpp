#include "engine/object/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/object/GameObject.h"
#include "engine/object/ComponentRegistry.h"

namespace engine {

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject->CompareTag(tag); }

std::string Component::TypeName() const {
    if (registeredType) return registeredType->name;
    int status = 0;
    const char* mangled = typeid(*this).name();
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string Component::Describe() const {
    return TypeName() + " on '" + (gameObject ? gameObject->Name() : std::string("?")) + "'";
}

void Component::Reflect(FieldVisitor&) {}

} // namespace engine
