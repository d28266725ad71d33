#include "Scripts/GameRegistration.h"

#include "Scripts/GameView.h"
#include "Scripts/Main.h"
#include "core/CoreRegistration.h"
#include "engine/EngineRegistration.h"
#include "engine/resources/ComponentRegistry.h"

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    Tessel::Core::RegisterCoreTypes();
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Main>("Main");
    r.Register<GameView>("GameView").Method("ResetAll", &GameView::ResetAll);
}
