#include "engine/EngineRegistration.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioRegistration.h"

#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/spline/SplineRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "engine/render/Material.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void RegisterEngineTypes() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    RegisterEngineResources();
    auto& r = ComponentRegistry::Instance();
    r.Register<Button>("Button").Method("Click", &Button::Click);
    r.Register<EventSystem>("EventSystem");
    r.Register<Camera>("Camera");
    Resources::RegisterLoader<Material>(&Material::LoadFromResources);
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    spline::RegisterSplineComponents();
    RegisterUiComponents();
    RegisterAudioTypes();
    RegisterAnimationTypes();
    r.Register<StandaloneInputModule>("StandaloneInputModule");
}

} // namespace engine
