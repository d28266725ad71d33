// The win panel's result: the coins the attempt collected out of the stage's
// coins, rolled up, and the stars that share earns.
#include <string>

#include "../GameFixture.h"
#include "../ReferenceStrokes.h"
#include "Scripts/GUI/GuiRegistration.h"
#include "Scripts/GUI/UIWin.h"
#include "Scripts/GUIName.h"
#include "Scripts/GameView.h"
#include "engine/data/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "panels/GUIAnimation.h"
#include "scenario/AttemptRunner.h"
#include "scenario/StrokeShapes.h"

namespace {

using Velkin::GUI::GUIHandlerBase;
using Velkin::GUI::GUIManager;

class WinPanelTest : public GameFixture {
protected:
    void SetUp() override {
        RegisterGuiScreens();
        GameFixture::SetUp();
    }
    static engine::Text& CardText(const std::string& path) {
        auto* handler = GUIManager::instance().GetHandler<GUIHandlerBase>(GUIName::GUI_UIWinHandler);
        return *handler->guiObject->GetTransform().Find("Card/" + path)->GetComponent<engine::Text>();
    }
};

TEST_F(WinPanelTest, StarsFollowTheShareOfCoinsCollected) {
    struct Case {
        int collected, total, stars;
        const char* text;
    };
    for (const Case& c :
         {Case{0, 4, 1, "\u2605 \u2606 \u2606"}, Case{1, 4, 1, "\u2605 \u2606 \u2606"}, Case{2, 4, 2, "\u2605 \u2605 \u2606"},
          Case{3, 4, 2, "\u2605 \u2605 \u2606"}, Case{4, 4, 3, "\u2605 \u2605 \u2605"}, Case{0, 0, 3, "\u2605 \u2605 \u2605"}}) {
        SCOPED_TRACE(std::to_string(c.collected) + "/" + std::to_string(c.total));
        EXPECT_EQ(UIWin::StarsFor(c.collected, c.total), c.stars);
        EXPECT_EQ(UIWin::StarsText(c.stars), c.text);
    }
}

TEST_F(WinPanelTest, AWinShowsItsCoinsOutOfTheStagesAndTheStarsTheyEarn) {
    engine::PreferenceStore::Current().SetString("PlayerData", R"({"currentStage":1,"numberOfCoins":0})");
    Boot();
    Frames(1);
    int total = GameView::Instance()->CoinTotal();
    EXPECT_GT(total, 0) << "stage 1 has coins to collect";
    std::string error;
    auto stroke = ReferenceStroke(1, error);
    ASSERT_TRUE(stroke) << error;
    auto result = scenario::AttemptRunner::DrawAndRun(*app, *stroke, std::nullopt, error);
    ASSERT_TRUE(result && result->win) << (result ? result->Line() : error);
    for (int i = 0; i < 240; ++i) Frames(1); // the panel shows and the count rolls up
    EXPECT_EQ(CardText("CoinCount").GetText(), std::to_string(result->coins));
    EXPECT_EQ(CardText("CoinTotal").GetText(), std::string("/").append(std::to_string(total)));
    EXPECT_EQ(CardText("CoinsLabel").GetText(), "COINS");
    EXPECT_EQ(CardText("Stars").GetText(), UIWin::StarsText(UIWin::StarsFor(result->coins, total)));

    // The same panel for none, some and all of four coins.
    auto* panel = GUIManager::instance().GetGUI<UIWin>(GUIName::GUI_UIWinHandler);
    ASSERT_NE(panel, nullptr);
    for (auto [collected, stars] :
         {std::pair{0, "\u2605 \u2606 \u2606"}, std::pair{3, "\u2605 \u2605 \u2606"}, std::pair{4, "\u2605 \u2605 \u2605"}}) {
        panel->ShowResult(collected, 4);
        EXPECT_EQ(CardText("Stars").GetText(), stars);
        EXPECT_EQ(CardText("CoinTotal").GetText(), "/4");
        EXPECT_EQ(panel->coinCount->toInt, collected);
    }
}

} // namespace
