#pragma once
// UIMainGameHandler: the handler of the in-game panel, at index GUIName::GUI_UIMainGameHandler of the panel
// manager. Its template, transition and hide action are set in the manager's
// template "Prefabs/GUI/GuiManager"; it adds no behaviour of its own.
#include "panels/GUIHandlerBase.h"

class UIMainGameHandler : public Velkin::GUI::GUIHandlerBase {};
