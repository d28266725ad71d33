#pragma once
// Types: the program's component types by name.
//
//   const engine::ComponentType* type = Types::GetType("Rotator");
//   if (type) gameObject.AddComponent(type->create());
//
// C++ has no run-time type lookup by name; the component registry, where every
// layer registers its components, serves as the registry of types. Names written
// with a namespace ("Tessel.Core.Rotator", "Tessel::Core::Rotator") are looked up
// whole first, then by the type's own name (the part after the last separator).
#include <string>

#include "engine/object/ComponentRegistry.h"

class Types {
public:
    /// The registered type, or null when nothing matches.
    static const engine::ComponentType* GetType(const std::string& TypeName);
};
