// End to end: the bot plays attempts in a row, pressing the result panel's button
// through the pointer between them, and the stored stage follows the wins.
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "Scripts/GUI/GuiRegistration.h"
#include "engine/data/PreferenceStore.h"
#include "scenario/PanelBot.h"
#include "scenario/StrokeShapes.h"

namespace {

class PanelBotTest : public GameFixture {
protected:
    void SetUp() override {
        RegisterGuiScreens();
        GameFixture::SetUp();
    }
    std::vector<scenario::AttemptResult> Play(const std::string& shape, int attempts) {
        std::vector<scenario::AttemptResult> results;
        std::string error;
        bool ok = scenario::PanelBot::PlayAttempts(
            *app, *scenario::StrokeShapes::Get(shape), std::nullopt, attempts,
            [&](const scenario::AttemptResult& r) { results.push_back(r); }, std::nullopt, error);
        EXPECT_TRUE(ok) << error;
        return results;
    }
    static int StoredStage() {
        std::string record = engine::PreferenceStore::Current().GetString("PlayerData").value_or("");
        return std::stoi(record.substr(record.find(':') + 1));
    }
};

TEST_F(PanelBotTest, ThreeAttemptsWithPanelPressesAdvanceTheStoredStageOnEveryWin) {
    // A vertical stroke wins the first stages; a flat line gets stuck.
    for (auto [shape, firstWins] : {std::pair{"vline", true}, std::pair{"line", false}}) {
        SCOPED_TRACE(shape);
        TearDown();
        SetUp();
        auto results = Play(shape, 3);
        ASSERT_EQ(results.size(), 3u);
        EXPECT_EQ(results[0].stage, 1);
        for (size_t i = 1; i < results.size(); ++i)
            EXPECT_EQ(results[i].stage, results[i - 1].stage + (results[i - 1].win ? 1 : 0)) << results[i - 1].Line();
        EXPECT_EQ(StoredStage(), results.back().stage + (results.back().win ? 1 : 0));
        EXPECT_EQ(results[0].win, firstWins) << results[0].Line();
    }
}

TEST_F(PanelBotTest, WithoutAResultPanelTheBotRestartsFromTheInGameReset) {
    auto first = Play("vline", 1);
    ASSERT_EQ(first.size(), 1u);
    std::string error;
    ASSERT_TRUE(scenario::PanelBot::StartNextAttempt(*app, error)) << error; // the win panel's button
    ASSERT_TRUE(scenario::PanelBot::StartNextAttempt(*app, error)) << error; // no result yet: the reset button
    EXPECT_EQ(StoredStage(), 2) << "a reset replays the stored stage";
}

} // namespace
