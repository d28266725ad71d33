#include "core/utilities/Types.h"

#include <algorithm>

const engine::ComponentType* Types::GetType(const std::string& TypeName) {
    const auto& registry = engine::ComponentRegistry::Instance();
    if (const auto* found = registry.Find(TypeName)) return found;
    size_t start = 0;
    if (size_t dot = TypeName.rfind('.'); dot != std::string::npos) start = std::max(start, dot + 1);
    if (size_t colons = TypeName.rfind("::"); colons != std::string::npos) start = std::max(start, colons + 2);
    if (start == 0 || start >= TypeName.size()) return nullptr;
    return registry.Find(TypeName.substr(start));
}
