// The stage map in a window, by the mouse, on the real stores in a data folder: a
// player on stage 12 opens the map from the in-game panel, replays stage 3 for three
// stars ("NEW BEST" over them), and is back on stage 12; after a restart of the game
// both records hold what they held. The frames are kept as test output
// (test-output/screens/ in the build folder) to look at.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../GameFixture.h"
#include "Scripts/GUI/GuiRegistration.h"
#include "Scripts/GUI/UIMainMenu.h"
#include "Scripts/GUIName.h"
#include "Scripts/GameView.h"
#include "Scripts/body/ModelView.h"
#include "Scripts/drawing/DrawView.h"
#include "engine/data/PreferenceStore.h"
#include "engine/object/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "panels/GUIManager.h"
#include "scenario/PanelBot.h"

namespace {

using Velkin::GUI::GUIHandlerBase;
using Velkin::GUI::GUIManager;

class GLStageMapTest : public GameFixture {
protected:
    void SetUp() override {
        RegisterGuiScreens();
        GameFixture::SetUp();
        folder = std::filesystem::path(TUMBLE_TEST_OUTPUT_DIR) / "stage-map-data";
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        display.reset();
        GameFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    /// A game started as a player starts it: stores in the data folder, a window, the start scene.
    bool Start() {
        display.reset();
        app.reset();
        scenario::GameSession::ResetGameStatics();
        engine::Application::Settings settings;
        settings.dataDirectory = folder;
        app = std::make_unique<engine::Application>(settings);
        engine::DisplaySettings window;
        window.width = 540;
        window.height = 960;
        window.hidden = true;
        window.vsync = false;
        window.targetFrameRate = 0;
        display = engine::Display::Install(app->GetRuntime(), window);
        if (display->IsHeadless()) return false;
        Boot();
        RunUntilShowed(GUIName::GUI_UIMainGameHandler);
        return true;
    }
    static GUIHandlerBase& Handler(int index) { return *GUIManager::instance().GetHandler<GUIHandlerBase>(index); }
    static engine::Transform& Part(int index, const std::string& path) {
        engine::Transform* part = Handler(index).guiObject->GetTransform().Find(path);
        EXPECT_NE(part, nullptr) << path;
        return *part;
    }
    static UIMainMenu& Map() { return *GUIManager::instance().GetGUI<UIMainMenu>(GUIName::GUI_UIMainMenuHandler); }
    void RunUntilShowed(int index) {
        for (int i = 0; i < 120 && !Handler(index).IsShowed(); ++i) Frames(1);
        ASSERT_TRUE(Handler(index).IsShowed()) << "panel " << index;
        Frames(20);
    }
    void Click(const engine::Button& button) {
        std::string error;
        ASSERT_TRUE(scenario::PanelBot::Press(*app, button, error)) << error;
    }
    void Shot(const std::string& name) {
        display->Rendering().SetKeepFrames(true);
        Frames(1);
        display->Rendering().SetKeepFrames(false);
        const auto& frame = display->Rendering().LastFrame();
        engine::Texture2D image(frame.width, frame.height);
        image.MutablePixels() = frame.rgba;
        std::filesystem::path out = std::filesystem::path(TUMBLE_TEST_OUTPUT_DIR) / "screens";
        std::filesystem::create_directories(out);
        std::string why;
        EXPECT_TRUE(image.EncodeToPngFile((out / (name + ".png")).string(), why)) << why;
    }
    /// Every coin of the course, then the body on the goal.
    void WinWithEveryCoin() {
        GameView& view = *GameView::Instance();
        for (int i = 0; i < view.CoinTotal(); ++i) view.OnCollectCoin(Scene().CreateGameObject("Coin"));
        view.Drawing()->onDrawPoints({{0, 0}, {0.5f, 0}}, {0, 0});
        ModelView* body = view.Model();
        ASSERT_NE(body, nullptr);
        body->isStartGame = false;
        body->GetRigidbody()->SetIsKinematic(true);
        body->GetTransform().SetPosition({0, 1, view.finalCourse->Position().z});
        RunUntilShowed(GUIName::GUI_UIWinHandler);
    }
    static std::string Stored(const std::string& key) {
        return engine::PreferenceStore::Current().GetString(key).value_or("<none>");
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Display> display;
};

TEST_F(GLStageMapTest, APlayerOnStage12ReplaysStage3ForThreeStarsAndIsBackOnStage12) {
    {
        // The records of a player on stage 12 who won stage 3 with one star.
        engine::Application::Settings settings;
        settings.dataDirectory = folder;
        engine::Application seed(settings);
        engine::PreferenceStore::Current().SetString("PlayerData", R"({"currentStage":12,"numberOfCoins":0})");
        engine::PreferenceStore::Current().SetString("StageResults",
                                                     R"({"stages":[{"stage":3,"stars":1,"coins":2,"time":20.5}]})");
    }
    if (!Start()) GTEST_SKIP() << "no GL context";
    ASSERT_EQ(GameView::Instance()->Context()->stage(), 12);

    Click(*Part(GUIName::GUI_UIMainGameHandler, "SafeArea/MapButton").GetGameObject().GetComponent<engine::Button>());
    RunUntilShowed(GUIName::GUI_UIMainMenuHandler);
    UIMainMenu& map = Map();
    EXPECT_EQ(map.Page(), 0);
    EXPECT_EQ(map.ColumnCount(), 5) << "an upright window: five columns of six";
    auto cellText = [](int stage, const char* part) { // the panel of the game running now
        return Map().CellButton(stage)->GetTransform().Find(part)->GetGameObject().GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(cellText(3, "Stars"), "\u2605 \u2606 \u2606");
    EXPECT_EQ(cellText(12, "Number"), "12");
    EXPECT_EQ(map.CellButton(12)->GetGameObject().GetComponent<engine::Image>()->color, map.currentColor);
    EXPECT_EQ(map.CellButton(13)->GetGameObject().GetComponent<engine::Image>()->color, map.lockedColor);
    EXPECT_FALSE(map.CellButton(13)->interactable);
    Shot("map_mouse_stage12");

    // A locked stage takes the click and does nothing.
    Click(*map.CellButton(20));
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 12);
    EXPECT_TRUE(Handler(GUIName::GUI_UIMainMenuHandler).IsShowed());

    Click(*map.CellButton(3));
    ASSERT_EQ(GameView::Instance()->Context()->stage(), 3);
    Frames(30);
    EXPECT_FALSE(Handler(GUIName::GUI_UIMainMenuHandler).IsShowed());

    WinWithEveryCoin();
    EXPECT_TRUE(Part(GUIName::GUI_UIWinHandler, "Card/NewBest").GetGameObject().ActiveInHierarchy());
    Shot("map_mouse_win_new_best");
    EXPECT_EQ(Stored("PlayerData"), R"({"currentStage":12,"numberOfCoins":0})");
    const std::string results = Stored("StageResults");
    EXPECT_EQ(results.rfind(R"({"stages":[{"stage":3,"stars":3,)", 0), 0u) << results;

    Click(*scenario::PanelBot::ShownResultButton());
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 12) << "NEXT after the replay: back on the stored stage";

    // A restart of the game: both records as they were, the map shows the three stars.
    ASSERT_TRUE(Start());
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 12);
    EXPECT_EQ(Stored("PlayerData"), R"({"currentStage":12,"numberOfCoins":0})");
    EXPECT_EQ(Stored("StageResults"), results);
    Click(*Part(GUIName::GUI_UIMainGameHandler, "SafeArea/MapButton").GetGameObject().GetComponent<engine::Button>());
    RunUntilShowed(GUIName::GUI_UIMainMenuHandler);
    EXPECT_EQ(cellText(3, "Stars"), "\u2605 \u2605 \u2605");
    Shot("map_mouse_after_restart");

    // The close button goes back to the attempt as it was.
    engine::Ref<GameView> before(GameView::Instance());
    Click(*Part(GUIName::GUI_UIMainMenuHandler, "SafeArea/CloseButton").GetGameObject().GetComponent<engine::Button>());
    Frames(30);
    EXPECT_FALSE(Handler(GUIName::GUI_UIMainMenuHandler).IsShowed());
    EXPECT_EQ(GameView::Instance(), before.Get());
}

} // namespace
