#pragma once
// UIWinHandler: the handler of the win panel, at index GUIName::GUI_UIWinHandler of the panel
// manager. Its template, transition and hide action are set in the manager's
// template "Prefabs/GUI/GuiManager"; it adds no behaviour of its own.
#include "panels/GUIHandlerBase.h"

class UIWinHandler : public Velkin::GUI::GUIHandlerBase {};
