// The stage map without a window: its pages, its layout when the screen turns, and
// which stage a pick plays.
#include <optional>
#include <string>

#include "../GameFixture.h"
#include "Scripts/GUI/GuiRegistration.h"
#include "Scripts/GUI/UIMainMenu.h"
#include "Scripts/GUIName.h"
#include "Scripts/GameView.h"
#include "Scripts/StageChoice.h"
#include "Scripts/share/SharedPlay.h"
#include "engine/data/PreferenceStore.h"
#include "engine/object/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using Velkin::GUI::GUIHandlerBase;
using Velkin::GUI::GUIManager;

class StageMapTest : public GameFixture {
protected:
    void SetUp() override {
        RegisterGuiScreens();
        GameFixture::SetUp();
    }
    UIMainMenu& OpenAtStage(int stage) {
        engine::PreferenceStore::Current().SetString("PlayerData",
                                                     R"({"currentStage":)" + std::to_string(stage) + R"(,"numberOfCoins":0})");
        Boot();
        Frames(1);
        GUIManager::instance().ShowGUI(GUIName::GUI_UIMainMenuHandler, {});
        Frames(40);
        return *GUIManager::instance().GetGUI<UIMainMenu>(GUIName::GUI_UIMainMenuHandler);
    }
    static bool Shown(const engine::Button* button) { return button && button->GetGameObject().ActiveInHierarchy(); }
};

TEST_F(StageMapTest, OpensOnThePageOfTheStoredStageAndPagesBackButNotBeyondIt) {
    UIMainMenu& map = OpenAtStage(45);
    EXPECT_EQ(map.Page(), 1);
    EXPECT_EQ(map.pageLabel->GetText(), "31\u201360");
    EXPECT_TRUE(Shown(map.previousPage.Get()));
    EXPECT_FALSE(Shown(map.nextPage.Get())) << "the pages after the stored stage's hold only locked stages";
    EXPECT_EQ(map.CellButton(45)->GetGameObject().GetComponent<engine::Image>()->color, map.currentColor);
    EXPECT_FALSE(map.CellButton(46)->interactable);
    EXPECT_EQ(map.CellButton(5), nullptr) << "stage 5 is not on this page";

    map.OnClickPreviousPage();
    EXPECT_EQ(map.Page(), 0);
    EXPECT_EQ(map.pageLabel->GetText(), "1\u201330");
    EXPECT_FALSE(Shown(map.previousPage.Get()));
    EXPECT_TRUE(Shown(map.nextPage.Get()));
    EXPECT_EQ(map.CellButton(30)->GetGameObject().GetComponent<engine::Image>()->color, map.reachedColor);
    EXPECT_EQ(map.CellButton(30)->GetTransform().Find("Number")->GetGameObject().GetComponent<engine::Text>()->GetText(), "30");
    map.OnClickPreviousPage();
    EXPECT_EQ(map.Page(), 0) << "no page before the first";

    map.PlayStage(7);
    Frames(1);
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 7);
}

TEST_F(StageMapTest, TheGridFollowsTheScreenWhenItTurns) {
    UIMainMenu& map = OpenAtStage(3);
    EXPECT_EQ(map.ColumnCount(), 5);
    engine::Screen::SetSize(1280, 400);
    Frames(2);
    EXPECT_EQ(map.ColumnCount(), 15) << "a wide, low window: two rows";
    engine::Screen::SetSize(540, 960);
    Frames(2);
    EXPECT_EQ(map.ColumnCount(), 5);
}

// A stage picked while trying a shared run's stage is played on the player's own
// records: the try ends.
TEST_F(StageMapTest, APickEndsATryOfASharedRunsStage) {
    SharedPlay::Try(20);
    UIMainMenu& map = OpenAtStage(12);
    ASSERT_EQ(GameView::Instance()->Context()->stage(), 20);
    ASSERT_TRUE(GameView::Instance()->IsOnSeparateRecord());
    map.PlayStage(3);
    Frames(1);
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 3);
    EXPECT_FALSE(GameView::Instance()->IsOnSeparateRecord());
    EXPECT_EQ(SharedPlay::CurrentMode(), SharedPlay::Mode::None);
}

TEST(StageChoiceTest, OnlyAStageBeforeTheStoredOneIsKeptAsAChoice) {
    struct Case {
        int stage, current;
        std::optional<int> kept;
    } cases[] = {{5, 12, 5}, {1, 2, 1}, {12, 12, std::nullopt}, {13, 12, std::nullopt}, {0, 12, std::nullopt}};
    for (const Case& c : cases) {
        StageChoice::Choose(3, 10);
        StageChoice::Choose(c.stage, c.current);
        EXPECT_EQ(StageChoice::Chosen(), c.kept) << c.stage << " on " << c.current;
    }
    StageChoice::Clear();
}

} // namespace
