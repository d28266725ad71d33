#pragma once
// UIFailHandler: the handler of the fail panel, at index GUIName::GUI_UIFailHandler of the panel
// manager. Its template, transition and hide action are set in the manager's
// template "Prefabs/GUI/GuiManager"; it adds no behaviour of its own.
#include "panels/GUIHandlerBase.h"

class UIFailHandler : public Velkin::GUI::GUIHandlerBase {};
