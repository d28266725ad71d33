#include "Scripts/GUI/UIFail.h"

#include "engine/object/FieldVisitor.h"
#include "engine/ui/Text.h"

std::string UIFail::ReasonText(GameView::EndReason reason) {
    switch (reason) {
    case GameView::EndReason::Stuck: return "STUCK";
    case GameView::EndReason::Fall: return "FELL OFF";
    case GameView::EndReason::Timeout: return "OUT OF TIME";
    case GameView::EndReason::Goal:
    case GameView::EndReason::None: break;
    }
    return "";
}

void UIFail::OnClickNextBtn() {
    if (GameView* view = GameView::Instance()) view->ResetAll();
    Hide({});
}

void UIFail::ShowReason(GameView::EndReason why) {
    if (reason) reason->SetText(ReasonText(why));
}

void UIFail::OnBeginShowing() {
    if (GameView* view = GameView::Instance()) ShowReason(view->LastEndReason());
}

void UIFail::Reflect(engine::FieldVisitor& v) {
    GUIBase::Reflect(v);
    v("reason", reason);
}
