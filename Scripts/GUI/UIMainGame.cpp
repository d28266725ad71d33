#include "Scripts/GUI/UIMainGame.h"

#include <string>

#include "Scripts/GUIName.h"
#include "Scripts/GameView.h"
#include "panels/GUIManager.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Text.h"

void UIMainGame::UpdateCoin(int coin) {
    if (textCoin) textCoin->SetText(std::string("x").append(std::to_string(coin)));
}

void UIMainGame::OnClickResetAll() {
    if (GameView* view = GameView::Instance()) view->ResetAll();
}

void UIMainGame::OnClickStageMap() { Velkin::GUI::GUIManager::instance().ShowGUI(GUIName::GUI_UIMainMenuHandler, {}); }

void UIMainGame::Reflect(engine::FieldVisitor& v) {
    GUIBase::Reflect(v);
    v("textCoin", textCoin);
}
