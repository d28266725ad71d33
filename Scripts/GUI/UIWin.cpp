#include "Scripts/GUI/UIWin.h"

#include <algorithm>

#include "Scripts/GameView.h"
#include "Scripts/progress/StageResults.h"
#include "engine/object/FieldVisitor.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "panels/GUIAnimation.h"

int UIWin::StarsFor(int collected, int total) { return Project::StageResults::StarsFor(collected, total); }

std::string UIWin::StarsText(int count) {
    count = std::clamp(count, 0, 3);
    std::string text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) text += " ";
        text += i < count ? "\u2605" : "\u2606";
    }
    return text;
}

void UIWin::OnClickNextBtn() {
    // Disposes the view; the boot makes the next one inside this call.
    if (GameView* view = GameView::Instance()) view->ResetAll();
    Hide({});
}

void UIWin::ShowResult(int collected, int total, bool isNewBest) {
    if (newBest) newBest->SetActive(isNewBest);
    collected = std::clamp(collected, 0, std::max(total, collected));
    if (stars) stars->SetText(StarsText(StarsFor(collected, total)));
    if (coinTotal) coinTotal->SetText(std::string("/").append(std::to_string(std::max(total, 0))));
    if (coinCount) coinCount->toInt = collected; // read by the roll-up on every frame it runs
}

void UIWin::OnBeginShowing() {
    if (GameView* view = GameView::Instance()) ShowResult(view->Coin(), view->CoinTotal(), view->ResultChange().IsNewBest());
}

void UIWin::Reflect(engine::FieldVisitor& v) {
    GUIBase::Reflect(v);
    v("coinCount", coinCount);
    v("coinTotal", coinTotal);
    v("stars", stars);
    v("newBest", newBest);
}
