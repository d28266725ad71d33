#pragma once
// GUIManager: the game's panel manager (see GUIManagerBase for the calls).
//
//   Velkin::GUI::GUIManager::instance().ShowGUI(GUIName::GUI_UIMainGameHandler, {});
//
// instance() returns the manager of the scene; on first use it instantiates the
// template "Prefabs/GUI/GuiManager", whose manager registers itself as the single
// instance and survives scene loads. A second manager placed in the scene removes
// itself when it wakes.
#include "panels/GUIManagerBase.h"

namespace Velkin::GUI {

class GUIManager : public GUIManagerBase {
public:
    static inline const char* TEMPLATE_PATH = "Prefabs/GUI/GuiManager";

    /// The manager, made from its template when there is none. Throws std::runtime_error
    /// (naming the path) when the template is missing or has no GUIManager on its root.
    static GUIManager& instance();
    /// Forgets the registered manager (tests build a fresh world each time).
    static void ResetForTests();
};

} // namespace Velkin::GUI
