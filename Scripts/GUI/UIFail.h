#pragma once
// UIFail: the fail panel. Its button's click (bound in the template) replays the
// stage and hides the panel.
#include "panels/GUIBase.h"

class UIFail : public Velkin::GUI::GUIBase {
public:
    void OnClickNextBtn();
};
