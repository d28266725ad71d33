#pragma once
// UIMainMenuHandler: the handler of the main-menu panel, at index GUIName::GUI_UIMainMenuHandler of the panel
// manager. Its template, transition and hide action are set in the manager's
// template "Prefabs/GUI/GuiManager"; it adds no behaviour of its own.
#include "panels/GUIHandlerBase.h"

class UIMainMenuHandler : public Velkin::GUI::GUIHandlerBase {};
