#include "panels/InputRegistration.h"

#include "engine/object/ComponentRegistry.h"
#include "panels/GSystem.h"
#include "panels/InputManager.h"

namespace Velkin {

void RegisterInputTypes() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<InputManager>("InputManager");
    r.Register<GSystem>("GSystem");
}

} // namespace Velkin
