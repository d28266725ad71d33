#include "Scripts/GUI/UIMainGame.h"

#include <string>

#include "Scripts/GameView.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Text.h"

void UIMainGame::UpdateCoin(int coin) {
    if (textCoin) textCoin->SetText(std::string("x").append(std::to_string(coin)));
}

void UIMainGame::OnClickResetAll() {
    if (GameView* view = GameView::Instance()) view->ResetAll();
}

void UIMainGame::Reflect(engine::FieldVisitor& v) {
    GUIBase::Reflect(v);
    v("textCoin", textCoin);
}
