#include "core/UtilityRegistration.h"

#include "core/AutoDestruct.h"
#include "core/CollisionWatcher.h"
#include "core/CommonContainer.h"
#include "core/CommonListElement.h"
#include "core/FrameRateCounter.h"
#include "core/Pausable.h"
#include "core/Rotator.h"
#include "core/RoutineHandler.h"
#include "core/WatchfulParent.h"
#include "engine/resources/ComponentRegistry.h"

namespace Tessel::Core {

void RegisterUtilityTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<Pausable>("Pausable");
    r.Register<AutoDestruct>("AutoDestruct");
    r.Register<RoutineHandler>("RoutineHandler");
    r.Register<UI::CommonContainer>("CommonContainer");
    r.Register<UI::CommonListElement>("CommonListElement");
    r.Register<CollisionWatcher>("CollisionWatcher");
    r.Register<FrameRateCounter>("FrameRateCounter");
    r.Register<Rotator>("Rotator");
    r.Register<WatchfulParent>("WatchfulParent");
}

} // namespace Tessel::Core
