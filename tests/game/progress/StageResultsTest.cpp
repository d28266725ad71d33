// The best result per stage: the record and its text, its store beside the
// progress record, and the game's wins and replays writing it.
#include <string>

#include "game/GameFixture.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/StageChoice.h"
#include "Scripts/body/ModelView.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/progress/StageResultsManager.h"
#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/physics/Rigidbody.h"

using engine::PreferenceStore;
using Project::StageResults;
using Project::StageResultsManager;

namespace {

std::string Stored(const std::string& key) { return PreferenceStore::Current().GetString(key).value_or("<none>"); }

TEST(StageResultsRecord, EachOfStarsCoinsAndTimeKeepsItsBestAndTheTextIsCompactAndOrdered) {
    StageResults record;
    struct Win {
        int stage, stars, coins;
        double seconds;
        bool isFirst, isNewBest;
    } wins[] = {
        {5, 1, 2, 20.004, true, false}, // a first win beats nothing stored
        {5, 3, 8, 25.0, false, true},   // more stars and coins, slower
        {5, 2, 6, 12.5, false, false},  // faster only: no "NEW BEST"
        {2, 2, 1, 9.0, true, false},    // another stage, stored before stage 5
        {5, 3, 9, 30.0, false, true},   // as many stars, one coin more
    };
    for (const Win& w : wins) {
        SCOPED_TRACE(std::to_string(w.stage) + " " + std::to_string(w.stars));
        StageResults::Change change = record.RecordWin(w.stage, w.stars, w.coins, w.seconds);
        EXPECT_EQ(change.isFirst, w.isFirst);
        EXPECT_EQ(change.IsNewBest(), w.isNewBest);
    }
    EXPECT_EQ(record.ToJson(),
              R"({"stages":[{"stage":2,"stars":2,"coins":1,"time":9.0},{"stage":5,"stars":3,"coins":9,"time":12.5}]})");
    std::string why;
    auto back = StageResults::FromJson(record.ToJson(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->ToJson(), record.ToJson());
    EXPECT_EQ(record.Find(3), nullptr);
}

TEST(StageResultsRecord, StarsComeFromTheShareOfCoins) {
    struct Case {
        int collected, total, stars;
    } cases[] = {{0, 10, 1}, {4, 10, 1}, {5, 10, 2}, {9, 10, 2}, {10, 10, 3}, {0, 0, 3}, {1, 3, 1}, {2, 3, 2}};
    for (const Case& c : cases) EXPECT_EQ(StageResults::StarsFor(c.collected, c.total), c.stars) << c.collected << "/" << c.total;
}

// Wins with one, then three, then two stars, each stored and read back by a new
// store (as after a restart of the game): three stay.
TEST_F(GameFixture, WinsWithOneThenThreeThenTwoStarsKeepThree) {
    for (int stars : {1, 3, 2}) {
        StageResultsManager store(StageResultsManager::SAVE_KEY);
        store.RecordWin(7, stars, stars * 2, 10.0);
    }
    StageResultsManager reread(StageResultsManager::SAVE_KEY);
    ASSERT_NE(reread.data.Find(7), nullptr);
    EXPECT_EQ(reread.data.Find(7)->stars, 3);
    EXPECT_EQ(reread.data.Find(7)->coins, 6);
    EXPECT_EQ(Stored("StageResults"), R"({"stages":[{"stage":7,"stars":3,"coins":6,"time":10.0}]})");
}

struct BadResults {
    const char* name;
    const char* text;
    const char* why; ///< in the warning
};

class UnreadableResultsTest : public GameFixture, public ::testing::WithParamInterface<BadResults> {};

// The text is kept aside with one warning that quotes it, an empty record takes the
// key, and the progress record is left alone.
TEST_P(UnreadableResultsTest, IsKeptAsideWithOneWarningAndAnEmptyRecordTakesItsPlace) {
    PreferenceStore::Current().SetString("PlayerData", R"({"currentStage":4,"numberOfCoins":0})");
    PreferenceStore::Current().SetString("StageResults", GetParam().text);
    engine::ScopedLogCapture capture;
    StageResultsManager store(StageResultsManager::SAVE_KEY);
    EXPECT_TRUE(store.data.stages.empty());
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, ""), 1) << "one warning";
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "the stage results stored under \"StageResults\" cannot be read"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, GetParam().why), 1);
    EXPECT_EQ(Stored("StageResults"), R"({"stages":[]})");
    EXPECT_EQ(Stored("PlayerData"), R"({"currentStage":4,"numberOfCoins":0})");
    std::string aside;
    for (const auto& line : capture.Sink().Lines())
        if (auto at = line.text.find("kept it as \""); at != std::string::npos)
            aside = line.text.substr(at + 12, line.text.find('"', at + 12) - at - 12);
    ASSERT_EQ(aside.rfind("StageResults.unreadable-", 0), 0u) << aside;
    EXPECT_EQ(Stored(aside), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableResultsTest,
    ::testing::Values(
        BadResults{"NotJson", "{\"stages\":[", "JSON"}, BadResults{"NoStages", "{}", "\"stages\" is missing"},
        BadResults{"StagesNotAList", R"({"stages":3})", "should be an array"},
        BadResults{"EntryLacksStars", R"({"stages":[{"stage":2,"coins":1,"time":3.0}]})", "\"stages[0].stars\" is missing"},
        BadResults{"FourStars", R"({"stages":[{"stage":2,"stars":4,"coins":1,"time":3.0}]})", "not 1 to 3"},
        BadResults{"StageZero", R"({"stages":[{"stage":0,"stars":1,"coins":1,"time":3.0}]})", "below 1"},
        BadResults{"NegativeTime", R"({"stages":[{"stage":1,"stars":1,"coins":1,"time":-1}]})", "time is negative"},
        BadResults{"Twice", R"({"stages":[{"stage":1,"stars":1,"coins":1,"time":1},{"stage":1,"stars":2,"coins":1,"time":1}]})",
                   "listed twice"}),
    [](const ::testing::TestParamInfo<BadResults>& info) { return std::string(info.param.name); });

TEST_F(GameFixture, ARecordStoredAsANumberIsKeptAsideToo) {
    PreferenceStore::Current().SetInt("StageResults", 3);
    engine::ScopedLogCapture capture;
    StageResultsManager store(StageResultsManager::SAVE_KEY);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "cannot be read (it is not stored as text)"), 1);
    EXPECT_EQ(Stored("StageResults"), R"({"stages":[]})");
}

TEST_F(GameFixture, NoRecordReadsAsNoResultsAndIsWrittenOnlyByAWin) {
    PreferenceStore::Current().SetString("TestStageResults", "");
    engine::ScopedLogCapture capture;
    StageResultsManager store(StageResultsManager::SAVE_KEY);
    StageResultsManager empty(StageResultsManager::TEST_SAVE_KEY);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, ""), 0) << "neither a missing nor an empty text is unreadable";
    EXPECT_FALSE(PreferenceStore::Current().HasKey("StageResults"));
    store.data.RecordWin(1, 1, 0, 1.0);
    StageResultsManager test(StageResultsManager::TEST_SAVE_KEY);
    test.RecordWin(1, 2, 1, 2.0);
    StageResultsManager freshTest(StageResultsManager::TEST_SAVE_KEY, true);
    EXPECT_TRUE(freshTest.data.stages.empty()) << "the test store starts empty";
    EXPECT_FALSE(PreferenceStore::Current().HasKey("StageResults"));
}

// The game: wins through the game view on the boot's real stores.
class StageResultsGameTest : public GameFixture {
protected:
    void BootAtStage(int stage) {
        PreferenceStore::Current().SetString("PlayerData",
                                             R"({"currentStage":)" + std::to_string(stage) + R"(,"numberOfCoins":0})");
        Boot();
        Frames(1);
    }
    /// Collects `coins` of the course's coins, then puts the body on the goal.
    void WinWith(int coins) {
        GameView& view = *GameView::Instance();
        for (int i = 0; i < coins; ++i) view.OnCollectCoin(Scene().CreateGameObject("Coin"));
        view.Drawing()->onDrawPoints({{0, 0}, {0.5f, 0}}, {0, 0});
        ModelView* body = view.Model();
        ASSERT_NE(body, nullptr);
        body->isStartGame = false;
        body->GetRigidbody()->SetIsKinematic(true);
        body->GetTransform().SetPosition({0, 1, view.finalCourse->Position().z});
        for (int i = 0; i < 3 && !view.isEndGame; ++i) Frames(1); // judged on the next physics step
        ASSERT_TRUE(view.isEndGame);
        ASSERT_EQ(view.LastEndReason(), GameView::EndReason::Goal);
    }
    static int ViewStage() { return GameView::Instance()->Context()->stage(); }
};

// A replay of stage 5 while on stage 12: the fail and the restart replay stage 5,
// the win stores stage 5's result only, and the next attempt is stage 12 again.
TEST_F(StageResultsGameTest, AReplayOfAnEarlierStageLeavesTheCurrentStageWhereItWas) {
    BootAtStage(12);
    StageChoice::Choose(5, 12);
    GameView::Instance()->ResetAll();
    Frames(1);
    ASSERT_EQ(ViewStage(), 5);
    GameView::Instance()->OnModelFreezeZ(); // a fail: RETRY plays stage 5 again
    GameView::Instance()->ResetAll();
    Frames(1);
    ASSERT_EQ(ViewStage(), 5);
    const int total = GameView::Instance()->CoinTotal();
    ASSERT_GT(total, 0);
    WinWith(total);
    EXPECT_EQ(Stored("PlayerData"), R"({"currentStage":12,"numberOfCoins":0})");
    EXPECT_EQ(Stored("StageResults").rfind(R"({"stages":[{"stage":5,"stars":3,"coins":)" + std::to_string(total) + ",", 0), 0u)
        << Stored("StageResults");
    GameView::Instance()->ResetAll(); // NEXT
    Frames(1);
    EXPECT_EQ(ViewStage(), 12);
    EXPECT_FALSE(StageChoice::Chosen());
}

TEST_F(StageResultsGameTest, AWinOfTheCurrentStageAdvancesItAndStoresItsResultBeforeThePanelShows) {
    BootAtStage(3);
    const int total = GameView::Instance()->CoinTotal();
    WinWith(total / 2);
    EXPECT_EQ(Stored("PlayerData"), R"({"currentStage":4,"numberOfCoins":0})");
    const Project::StageResult* stored = Project::PlayerDataManagerReference::GetStageResults()->data.Find(3);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->stars, StageResults::StarsFor(total / 2, total));
    EXPECT_TRUE(GameView::Instance()->ResultChange().isFirst);
    EXPECT_NE(Stored("StageResults"), "<none>") << "written in the frame of the win, before the panel's transition";
}

// Without the boot (the bot's --stage, the level checker) wins go to the test record.
TEST_F(StageResultsGameTest, TheTestStoreKeepsItsResultsApart) {
    PreferenceStore::Current().SetString("StageResults", R"({"stages":[]})");
    Check::Game::GameCheck::PlayStage(2);
    WinWith(0);
    EXPECT_EQ(Stored("StageResults"), R"({"stages":[]})");
    EXPECT_EQ(Stored("TestStageResults").rfind(R"({"stages":[{"stage":2,"stars":)", 0), 0u) << Stored("TestStageResults");
}

// An unreadable results record does not stop the game: it boots on the stored
// stage, and the next win writes a fresh record.
TEST_F(StageResultsGameTest, AnUnreadableResultsRecordIsKeptAsideAndTheGamePlaysOn) {
    PreferenceStore::Current().SetString("StageResults", "not json");
    engine::ScopedLogCapture capture;
    BootAtStage(6);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "the stage results stored under"), 1);
    ASSERT_EQ(ViewStage(), 6);
    WinWith(0);
    EXPECT_EQ(Stored("PlayerData"), R"({"currentStage":7,"numberOfCoins":0})");
    EXPECT_EQ(Stored("StageResults").rfind(R"({"stages":[{"stage":6,)", 0), 0u) << Stored("StageResults");
}

} // namespace
