#include "engine/EngineRegistration.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEngineResources();
    auto& r = ComponentRegistry::Instance();
    r.Register<Button>("Button").Method("Click", &Button::Click);
    r.Register<EventSystem>("EventSystem");
    r.Register<StandaloneInputModule>("StandaloneInputModule");
}

} // namespace engine
