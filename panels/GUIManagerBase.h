#pragma once
// GUIManagerBase: the single panel manager. It holds the panel handlers in index
// order (the manager's template lists them; GUIName gives the indices) and
// forwards each request to the handler at that index.
//
//   auto& gui = Velkin::GUI::GUIManager::instance();
//   gui.ShowGUI(GUIName::GUI_UIWinHandler, {});
//   if (auto* panel = gui.GetGUI<UIMainGame>(GUIName::GUI_UIMainGameHandler)) panel->UpdateCoin(3);
//
// Indices outside the list and empty entries are ignored silently by every call.
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "panels/GUIHandlerBase.h"
#include "panels/GUITypes.h"
#include "panels/SingletonMono.h"

namespace engine {
class Camera;
class EventSystem;
} // namespace engine

namespace Velkin::GUI {

class GUIManagerBase : public Internal::SingletonMono<GUIManagerBase> {
public:
    engine::Ref<engine::Camera> guiCamera;
    engine::Ref<engine::EventSystem> eventSystem;
    /// The panel handlers, in GUIName order; set by the template, never changed at run time.
    std::vector<engine::Ref<GUIHandlerBase>> listHandler;
    // Authoring settings (where panel templates and scripts live); nothing reads them at run time.
    std::string prefabPath = "Prefabs/GUI";
    std::string sourcePath = "Scripts/GUI";
    std::string newGuiName;
    std::string destPath = "Scripts";
    std::string destName = "GUIName.h";

    /// The handler at `index` as T; null when out of range, empty or not a T.
    template <class T> T* GetHandler(int index) const { return dynamic_cast<T*>(HandlerAt(index)); }
    /// The handler's content as T (see GUIHandlerBase::GetGUI); null when out of range,
    /// empty, or the panel is not made yet.
    template <class T> T* GetGUI(int index) const {
        GUIHandlerBase* handler = HandlerAt(index);
        return handler ? handler->GetGUI<T>() : nullptr;
    }
    void ShowGUI(int index, const GUIParameters& parameter);
    void HideGUI(int index, const GUIParameters& parameter);
    /// The handler is Showed and its panel exists.
    bool IsShowed(int index) const;
    /// The handler at `index` is the one that owns `gUIBase`.
    bool IsGUI(int index, const GUIBase& gUIBase) const;

    /// The live handler at `index`, or null.
    GUIHandlerBase* HandlerAt(int index) const;
    int HandlerCount() const { return static_cast<int>(listHandler.size()); }

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    GUIManagerBase() = default;
};

} // namespace Velkin::GUI
