/*
 * Links a panel's content to its handler: Show and Hide go to the bound handler, and without one
 * Show answers false and Hide does nothing.
 */
#include "panels/GUIBase.h"

#include "engine/object/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/anim/Animation.h"
#include "panels/GUIHandlerBase.h"

namespace Velkin::GUI {

bool GUIBase::Show(const GUIParameters& parameter) {
    GUIHandlerBase* owner = handler.Get();
    return owner ? owner->Show(parameter) : false;
}

void GUIBase::Hide(const GUIParameters& parameter) {
    if (GUIHandlerBase* owner = handler.Get()) owner->Hide(parameter);
}

// Reaches the buttons that exist at the time of the call; one added later gets no listener.
void GUIBase::AddActionToAllButton(const std::function<void()>& action) {
    for (engine::Button* button : GetComponentsInChildren<engine::Button>(true)) button->onClick.AddListener(action);
}

// `handler` is left out because the binding sets it at run time.
void GUIBase::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("animController", animController);
    v("isCheckScale", isCheckScale);
}

} // namespace Velkin::GUI
