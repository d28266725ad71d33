#include "Scripts/GUI/UIFail.h"

#include "Scripts/GameView.h"

void UIFail::OnClickNextBtn() {
    if (GameView* view = GameView::Instance()) view->ResetAll();
    Hide({});
}
