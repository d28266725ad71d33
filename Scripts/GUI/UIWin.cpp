#include "Scripts/GUI/UIWin.h"

#include "Scripts/GameView.h"

void UIWin::OnClickNextBtn() {
    // Disposes the view; the boot makes the next one inside this call.
    if (GameView* view = GameView::Instance()) view->ResetAll();
    Hide({});
}
