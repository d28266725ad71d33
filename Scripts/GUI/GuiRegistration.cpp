#include "Scripts/GUI/GuiRegistration.h"

#include "Scripts/GUI/GameScreenView.h"
#include "Scripts/GUI/SaveNotice.h"
#include "Scripts/GUI/StageLabel.h"
#include "Scripts/GUI/UIFail.h"
#include "Scripts/GUI/UIFailHandler.h"
#include "Scripts/GUI/UIMainGame.h"
#include "Scripts/GUI/UIMainGameHandler.h"
#include "Scripts/GUI/UIMainMenu.h"
#include "Scripts/GUI/UIMainMenuHandler.h"
#include "Scripts/GUI/ResultShareButtons.h"
#include "Scripts/GUI/UIWin.h"
#include "Scripts/GUI/UIWinHandler.h"
#include "Scripts/drawing/TutorialHint.h"
#include "engine/object/ComponentRegistry.h"
#include "panels/PanelRegistration.h"

void RegisterGuiScreens() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    Velkin::RegisterPanelTypes();
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<UIMainMenuHandler>("UIMainMenuHandler");
    r.Register<UIMainGameHandler>("UIMainGameHandler");
    r.Register<UIWinHandler>("UIWinHandler");
    r.Register<UIFailHandler>("UIFailHandler");
    r.Register<UIMainMenu>("UIMainMenu")
        .Method("OnClickPlayBtn", &UIMainMenu::OnClickPlayBtn)
        .Method("OnClickPreviousPage", &UIMainMenu::OnClickPreviousPage)
        .Method("OnClickNextPage", &UIMainMenu::OnClickNextPage);
    r.Register<UIMainGame>("UIMainGame")
        .Method("OnClickResetAll", &UIMainGame::OnClickResetAll)
        .Method("OnClickStageMap", &UIMainGame::OnClickStageMap);
    r.Register<UIWin>("UIWin").Method("OnClickNextBtn", &UIWin::OnClickNextBtn);
    r.Register<UIFail>("UIFail").Method("OnClickNextBtn", &UIFail::OnClickNextBtn);
    r.Register<StageLabel>("StageLabel");
    r.Register<SaveNotice>("SaveNotice");
    r.Register<ResultShareButtons>("ResultShareButtons")
        .Method("OnClickShareBtn", &ResultShareButtons::OnClickShareBtn)
        .Method("OnClickTryBtn", &ResultShareButtons::OnClickTryBtn)
        .Method("OnClickContinueBtn", &ResultShareButtons::OnClickContinueBtn);
    r.Register<GameScreenView>("GameScreenView");
    r.Register<TutorialHint>("TutorialHint");
}
