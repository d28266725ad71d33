#pragma once
// UIMainMenu: the main-menu panel. The game's flow never shows it; when shown,
// its play button (bound in the template to OnClickPlayBtn) hides it again.
#include "panels/GUIBase.h"

class UIMainMenu : public Velkin::GUI::GUIBase {
public:
    void OnClickPlayBtn() { Hide({}); }
};
