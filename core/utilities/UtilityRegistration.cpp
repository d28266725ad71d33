#include "core/utilities/UtilityRegistration.h"

#include "core/timers/AutoDestruct.h"
#include "core/utilities/CollisionWatcher.h"
#include "core/utilities/CommonContainer.h"
#include "core/utilities/CommonListElement.h"
#include "core/utilities/FrameRateCounter.h"
#include "core/timers/Pausable.h"
#include "core/utilities/Rotator.h"
#include "core/timers/RoutineHandler.h"
#include "core/utilities/WatchfulParent.h"
#include "engine/object/ComponentRegistry.h"

namespace Tessel::Core {

void RegisterUtilityTypes() {
    thread_local bool done = false;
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
