#pragma once
// UIWin: the win panel. Its button's click (bound in the template) starts the
// next attempt, which plays the stage the win has already stored, and hides the
// panel.
#include "panels/GUIBase.h"

class UIWin : public Velkin::GUI::GUIBase {
public:
    void OnClickNextBtn();
};
