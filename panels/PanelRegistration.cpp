#include "panels/PanelRegistration.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "panels/CloneScript.h"
#include "panels/GUIAnimation.h"
#include "panels/GUIManager.h"

namespace Velkin {

void RegisterPanelTypes() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<GUI::GUIManager>("GUIManager");
    r.Register<GUI::GUIAnimation>("GUIAnimation")
        .Method("ForceEndAnim", &GUI::GUIAnimation::ForceEndAnim)
        .Method("InitPos", &GUI::GUIAnimation::InitPos);
    r.Register<GUI::CloneScript>("CloneScript");
}

} // namespace Velkin
