#include "services/ServicesRegistration.h"

#include "engine/object/ComponentRegistry.h"
#include "services/GAListener.h"
#include "services/GlobalData.h"
#include "services/PoolManager.h"

void RegisterServicesTypes() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<GAListener>("GAListener");
    r.Register<PoolManager>("PoolManager");
    r.Register<GlobalData>("GlobalData");
}
