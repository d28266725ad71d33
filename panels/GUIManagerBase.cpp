#include "panels/GUIManagerBase.h"

#include "engine/render/Camera.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/EventSystem.h"

namespace Velkin::GUI {

GUIHandlerBase* GUIManagerBase::HandlerAt(int index) const {
    if (index < 0 || index >= HandlerCount()) return nullptr;
    return listHandler[static_cast<size_t>(index)].Get();
}

void GUIManagerBase::ShowGUI(int index, const GUIParameters& parameter) {
    if (GUIHandlerBase* handler = HandlerAt(index)) handler->Show(parameter);
}

void GUIManagerBase::HideGUI(int index, const GUIParameters& parameter) {
    if (GUIHandlerBase* handler = HandlerAt(index)) handler->Hide(parameter);
}

bool GUIManagerBase::IsShowed(int index) const {
    GUIHandlerBase* handler = HandlerAt(index);
    return handler && handler->IsShowed();
}

bool GUIManagerBase::IsGUI(int index, const GUIBase& gUIBase) const {
    GUIHandlerBase* handler = HandlerAt(index);
    return handler && handler == gUIBase.handler.Get();
}

void GUIManagerBase::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("guiCamera", guiCamera);
    v("eventSystem", eventSystem);
    v("listHandler", listHandler);
    v("prefabPath", prefabPath);
    v("sourcePath", sourcePath);
    v("newGuiName", newGuiName);
    v("destPath", destPath);
    v("destName", destName);
}

} // namespace Velkin::GUI
