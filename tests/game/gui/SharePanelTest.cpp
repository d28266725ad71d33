// The share loop on the result panels: SHARE hands the attempt's link to the
// sharing manager; a shared run plays itself on a record of its own and its
// panel offers TRY IT and CONTINUE; a retry shows the last stroke as a ghost.
#include <algorithm>
#include <string>

#include "../GameFixture.h"
#include "../ReferenceStrokes.h"
#include "Scripts/GUI/GuiRegistration.h"
#include "Scripts/GUI/ResultShareButtons.h"
#include "Scripts/GUIName.h"
#include "Scripts/GameView.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/drawing/StrokeCode.h"
#include "Scripts/share/SharedPlay.h"
#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "scenario/AttemptRunner.h"
#include "scenario/PanelBot.h"
#include "scenario/StrokeShapes.h"
#include "support/TempDir.h"

namespace {

using Velkin::GUI::GUIHandlerBase;
using Velkin::GUI::GUIManager;

class SharePanelTest : public GameFixture {
protected:
    void SetUp() override {
        RegisterGuiScreens();
        GameFixture::SetUp();
    }
    void StoreStage(int stage) {
        engine::PreferenceStore::Current().SetString("PlayerData",
                                                     R"({"currentStage":)" + std::to_string(stage) + R"(,"numberOfCoins":0})");
    }
    static std::string StoredRecord() { return engine::PreferenceStore::Current().GetString("PlayerData").value_or(""); }
    static GUIHandlerBase& Handler(int index) { return *GUIManager::instance().GetHandler<GUIHandlerBase>(index); }
    static engine::GameObject& Child(int panel, const std::string& path) {
        return Handler(panel).guiObject->GetTransform().Find(path)->GetGameObject();
    }
    /// Presses the button at `path` of the shown panel as a finger would.
    void Press(int panel, const std::string& path) {
        std::string error;
        auto* button = Child(panel, path).GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(scenario::PanelBot::Press(*app, *button, error)) << error;
    }
    void RunUntilShowed(int index) {
        for (int i = 0; i < 600 && !Handler(index).IsShowed(); ++i) Frames(1);
        ASSERT_TRUE(Handler(index).IsShowed());
    }
    /// A winning attempt of `stage`, played by the bot on its own: its code.
    static std::string CodeOfAWin(int stage) {
        scenario::GameSession session;
        std::string error;
        auto stroke = ReferenceStroke(stage, error);
        EXPECT_TRUE(stroke) << error;
        auto result = scenario::AttemptRunner::Play(session.App(), *stroke, stage, error);
        EXPECT_TRUE(result && result->win) << error;
        return result ? result->code : "";
    }
};

TEST_F(SharePanelTest, ShareHandsTheAttemptsLinkToTheSharingManager) {
    StoreStage(1);
    std::string error;
    auto stroke = ReferenceStroke(1, error);
    ASSERT_TRUE(stroke) << error;
    auto result = scenario::AttemptRunner::Play(*app, *stroke, std::nullopt, error);
    ASSERT_TRUE(result && result->win) << error;
    RunUntilShowed(GUIName::GUI_UIWinHandler);
    EXPECT_TRUE(Child(GUIName::GUI_UIWinHandler, "Card/NextButton").ActiveSelf());
    EXPECT_TRUE(Child(GUIName::GUI_UIWinHandler, "Card/ShareButton").ActiveSelf());
    EXPECT_FALSE(Child(GUIName::GUI_UIWinHandler, "Card/TryButton").ActiveSelf());

    engine::ScopedLogCapture capture;
    Press(GUIName::GUI_UIWinHandler, "Card/ShareButton");
    Frames(2); // the share completes on a later frame
    std::string link = "https://example.com/tumbleline#play=" + result->code;
    auto calls = engine::SocialSdk::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShareLink " + link), calls.end());
    EXPECT_TRUE(capture.Contains("SHARE: " + link));
    auto shared = StrokeCode::Decode(link, error);
    ASSERT_TRUE(shared) << error;
    EXPECT_EQ(shared->points, result->playedPoints);
    EXPECT_EQ(shared->stage, 1);
    EXPECT_TRUE(Handler(GUIName::GUI_UIWinHandler).IsShowed()) << "sharing leaves the panel up";
}

TEST_F(SharePanelTest, ShareWithoutAPageAddressSaysWhichSettingIsMissing) {
    StoreStage(1);
    std::string error;
    auto stroke = ReferenceStroke(1, error);
    ASSERT_TRUE(stroke) << error;
    auto result = scenario::AttemptRunner::Play(*app, *stroke, std::nullopt, error);
    ASSERT_TRUE(result && result->win) << error;
    RunUntilShowed(GUIName::GUI_UIWinHandler);

    ::testsupport::TempDir noSettings; // the native game has no page address: the link comes from Config/Social
    engine::Resources::SetRoot(noSettings.Path());
    engine::Resources::ClearCache();
    engine::ScopedLogCapture capture;
    Press(GUIName::GUI_UIWinHandler, "Card/ShareButton");
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    engine::Resources::ClearCache();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning,
                            "SHARE: nothing shared: no page address to share (no settings at \"Config/Social\")"),
              1);
    for (const std::string& call : engine::SocialSdk::Calls())
        EXPECT_NE(call.rfind("ShareLink ", 0), 0u) << "nothing reaches the sharing manager: " << call;
}

TEST_F(SharePanelTest, ASharedRunBeyondTheStoredStagePlaysOnItsOwnRecordAndOffersTryAndContinue) {
    std::string code = CodeOfAWin(5);
    ASSERT_FALSE(code.empty());
    std::string error;
    auto run = StrokeCode::Decode(code, error);
    ASSERT_TRUE(run) << error;
    StoreStage(2);
    const std::string stored = StoredRecord();

    auto watched = scenario::AttemptRunner::PlayShared(*app, *run, error);
    ASSERT_TRUE(watched) << error;
    EXPECT_TRUE(watched->win);
    EXPECT_EQ(watched->stage, 5);
    EXPECT_EQ(StoredRecord(), stored) << "watching moves the stored progress neither way";
    RunUntilShowed(GUIName::GUI_UIWinHandler);
    const int win = GUIName::GUI_UIWinHandler;
    EXPECT_EQ(Child(win, "Card/Title").GetComponent<engine::Text>()->GetText(), "SHARED RUN");
    EXPECT_FALSE(Child(win, "Card/NextButton").ActiveSelf());
    EXPECT_FALSE(Child(win, "Card/ShareButton").ActiveSelf());
    EXPECT_TRUE(Child(win, "Card/TryButton").ActiveSelf());
    EXPECT_TRUE(Child(win, "Card/ContinueButton").ActiveSelf());

    // TRY IT: stage 5 for the player, drawn by hand, on a separate record.
    Press(win, "Card/TryButton");
    GameView* tried = GameView::Instance();
    ASSERT_NE(tried, nullptr);
    EXPECT_EQ(tried->Context()->stage(), 5);
    EXPECT_FALSE(tried->IsSharedRun());
    EXPECT_TRUE(tried->IsOnSeparateRecord());
    EXPECT_FALSE(tried->Drawing()->IsReplaying());
    auto stroke = ReferenceStroke(5, error);
    auto triedResult = scenario::AttemptRunner::DrawAndRun(*app, *stroke, std::nullopt, error);
    ASSERT_TRUE(triedResult && triedResult->win) << error;
    EXPECT_EQ(StoredRecord(), stored) << "a won try does not unlock the stage";
    // Its win panel is the player's own again: NEXT leads back to the stored stage.
    RunUntilShowed(win);
    EXPECT_NE(Child(win, "Card/Title").GetComponent<engine::Text>()->GetText(), "SHARED RUN");
    Press(win, "Card/NextButton");
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 2);
    EXPECT_FALSE(GameView::Instance()->IsOnSeparateRecord());
}

TEST_F(SharePanelTest, ContinueAfterASharedFailGoesBackToTheStoredStage) {
    // A losing run of stage 1 (a straight line stalls there), in a game of its own.
    std::string error;
    std::optional<scenario::AttemptResult> lost;
    {
        scenario::GameSession session;
        lost = scenario::AttemptRunner::Play(session.App(), *scenario::StrokeShapes::Get("line"), 1, error);
    }
    ASSERT_TRUE(lost && !lost->win) << error;
    auto run = StrokeCode::Decode(lost->code, error);
    ASSERT_TRUE(run) << error;
    StoreStage(3);
    auto watched = scenario::AttemptRunner::PlayShared(*app, *run, error);
    ASSERT_TRUE(watched) << error;
    EXPECT_EQ(watched->Line(), lost->Line());
    const int fail = GUIName::GUI_UIFailHandler;
    RunUntilShowed(fail);
    EXPECT_EQ(Child(fail, "Card/Title").GetComponent<engine::Text>()->GetText(), "SHARED RUN");
    EXPECT_FALSE(Child(fail, "Card/RetryButton").ActiveSelf());
    Press(fail, "Card/ContinueButton");
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 3);
    EXPECT_FALSE(GameView::Instance()->IsSharedRun());
    EXPECT_EQ(SharedPlay::CurrentMode(), SharedPlay::Mode::None);
}

TEST_F(SharePanelTest, ARetryShowsTheLastStrokeFaintlyUntilThePlayerDraws) {
    StoreStage(1);
    std::string error;
    auto lost = scenario::AttemptRunner::Play(*app, *scenario::StrokeShapes::Get("line"), std::nullopt, error);
    ASSERT_TRUE(lost && !lost->win) << error;
    RunUntilShowed(GUIName::GUI_UIFailHandler);
    Press(GUIName::GUI_UIFailHandler, "Card/RetryButton");
    DrawView* draw = GameView::Instance()->Drawing();
    ASSERT_NE(draw, nullptr);
    ASSERT_TRUE(draw->IsGhostShown());
    // The ghost lies under the finger where the last stroke was played.
    std::vector<glm::vec2> ghost;
    auto* line = draw->GetTransform().Find("Ghost")->GetGameObject().GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->PositionCount(), static_cast<int>(lost->playedPoints.size()));
    EXPECT_FLOAT_EQ(line->Positions().front().y, lost->playedPoints.front().y - 2.0f);
    // Drawing again puts it away (the bot's own draws have none at all). Like a
    // player, draw once the pressed panel has gone from over the drawing area.
    for (int i = 0; i < 600 && Handler(GUIName::GUI_UIFailHandler).status == Velkin::GUI::GUIStatus::Hiding; ++i) Frames(1);
    EXPECT_TRUE(draw->IsGhostShown()) << "the ghost stays until the player draws";
    scenario::AttemptRunner::DrawAndRun(*app, *scenario::StrokeShapes::Get("circle"), std::nullopt, error);
    EXPECT_FALSE(draw && GameView::Instance()->Drawing() && GameView::Instance()->Drawing()->IsGhostShown());

    DrawView::SetGhostsEnabled(false);
    GameView::Instance()->ResetAll();
    Frames(1);
    EXPECT_FALSE(GameView::Instance()->Drawing()->IsGhostShown()) << "bots draw without the ghost";
}

} // namespace
