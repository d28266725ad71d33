#include "panels/GSystem.h"

#include <typeinfo>

namespace Velkin {

GSystem* GSystem::instance() {
    GSystemBase* registered = SingletonMono<GSystemBase>::instance();
    if (!registered) return nullptr;
    return &dynamic_cast<GSystem&>(*registered);
}

} // namespace Velkin
