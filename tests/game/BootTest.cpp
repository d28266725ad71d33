// The boot and the stage lifecycle: the first launch, debug stages, the restart
// chain, the stage launcher and the social SDK steps.
#include <algorithm>

#include "GameFixture.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/TestPlayerDataManager.h"
#include "engine/data/PreferenceStore.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/ui/EventSystem.h"

using engine::PreferenceStore;

namespace {

int CountGameViews(engine::Scene& scene) { return static_cast<int>(scene.FindObjectsOfType<GameView>(true).size()); }

int Count(const std::vector<std::string>& list, const std::string& prefix) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

TEST_F(GameFixture, FirstLaunchStoresAFreshRecordAndPlaysStageOne) {
    Boot();
    Frames(1);
    EXPECT_EQ(PreferenceStore::Current().GetString("PlayerData").value_or("<none>"), R"({"currentStage":1,"numberOfCoins":0})");
    GameView* view = GameView::Instance();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Context());
    EXPECT_EQ(view->Context()->stage(), 1);
    EXPECT_EQ(CountGameViews(Scene()), 1);
    // The boot shows the in-game panel and hides the other three, after the view's own show.
    auto& calls = Velkin::GUI::GUIManager::instance().Calls();
    EXPECT_EQ(calls, (std::vector<std::string>{"show 1", "show 1", "hide 0", "hide 2", "hide 3"}));
    // One music track of the three, after stopping what played.
    auto& sounds = Tessel::Core::Sound::SoundManager::Calls();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "stop music");
    EXPECT_TRUE(sounds[1] == "music bgm1" || sounds[1] == "music bgm2" || sounds[1] == "music bgm3") << sounds[1];
    EXPECT_EQ(engine::AnalyticsSdk::Events(),
              (std::vector<std::string>{R"({"sdk":"analytics","event":"progression","status":"start","level":"1"})"}));
}

TEST_F(GameFixture, StoredStageIsPlayed) {
    PreferenceStore::Current().SetString("PlayerData", R"({"currentStage":7,"numberOfCoins":4})");
    Boot();
    EXPECT_EQ(GameView::Instance(), nullptr) << "the boot makes the view before its first frame, not at creation";
    Frames(1);
    ASSERT_NE(GameView::Instance(), nullptr);
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 7);
    EXPECT_EQ(GameView::Instance()->playerDataManager->data.numberOfCoins, 4);
}

TEST_F(GameFixture, ResetCreatesExactlyOneNewViewInTheSameFrameAndTheOldOneLastsUntilItsEnd) {
    Boot();
    Frames(1);
    GameView* first = GameView::Instance();
    engine::Ref<engine::GameObject> oldObject(&first->GetGameObject());
    first->resetButton->Click();
    GameView* second = GameView::Instance();
    EXPECT_NE(second, first);
    EXPECT_TRUE(oldObject) << "the old view stands until the end of the frame";
    EXPECT_TRUE(oldObject->IsDestroyRequested());
    EXPECT_EQ(CountGameViews(Scene()), 2);
    first->ResetAll();  // a second dispose of the same view does nothing
    EXPECT_EQ(GameView::Instance(), second);
    Frames(1);
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(CountGameViews(Scene()), 1);
    EXPECT_EQ(second->Context()->stage(), 1);
    EXPECT_EQ(Count(Tessel::Core::Sound::SoundManager::Calls(), "music bgm"), 2) << "each attempt draws its track";
}

TEST_F(GameFixture, DebugStageIsPlayedByEveryViewTheBootCreates) {
    BootWith(true, 35);
    Frames(1);
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 35);
    GameView::Instance()->ResetAll();
    Frames(1);
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 35);
    EXPECT_EQ(CountGameViews(Scene()), 1);
}

TEST_F(GameFixture, GameCheckCreatesTheEventSystemOnceAndReplaysItsStage) {
    Check::Game::GameCheck::PlayStage(12);
    Check::Game::GameCheck::PlayStage(12);
    auto systems = Scene().FindObjectsOfType<engine::EventSystem>(true);
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]->GetGameObject().Name(), "EventSystem");
    EXPECT_NE(systems[0]->GetComponent<engine::StandaloneInputModule>(), nullptr);
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 12);
    // Without the boot the views run on the test store, and the real record is untouched.
    EXPECT_EQ(GameView::Instance()->playerDataManager->GetSaveKey(), "TestSaveData");
    EXPECT_FALSE(PreferenceStore::Current().HasKey("PlayerData"));
    GameView::Instance()->ResetAll();
    EXPECT_EQ(GameView::Instance()->Context()->stage(), 12);
}

TEST_F(GameFixture, SocialSdkInitialisesOnceThenActivatesOnEveryResume) {
    Boot();
    EXPECT_EQ(engine::SocialSdk::Calls(), (std::vector<std::string>{"Init"}));
    Frames(1);  // initialisation completes on a later frame; its callback activates
    EXPECT_EQ(engine::SocialSdk::Calls(), (std::vector<std::string>{"Init", "ActivateApp"}));
    app->GetRuntime().SetApplicationPaused(true);
    EXPECT_EQ(engine::SocialSdk::Calls().size(), 2u) << "pausing sends nothing";
    app->GetRuntime().SetApplicationPaused(false);
    EXPECT_EQ(engine::SocialSdk::Calls(), (std::vector<std::string>{"Init", "ActivateApp", "ActivateApp"}));
}

TEST_F(GameFixture, FailedSdkInitialisationIsRetriedOnResume) {
    engine::SocialSdk::SetNextInitSucceeds(false);
    Boot();
    Frames(1);
    EXPECT_FALSE(engine::SocialSdk::IsInitialized());
    app->GetRuntime().SetApplicationPaused(true);
    app->GetRuntime().SetApplicationPaused(false);
    EXPECT_EQ(Count(engine::SocialSdk::Calls(), "Init"), 2);
}

TEST_F(GameFixture, CreationStepSetsTheTriColourAmbientLight) {
    Boot();
    Frames(1);
    using engine::RenderSettings;
    EXPECT_EQ(RenderSettings::GetAmbientMode(), engine::AmbientMode::Trilight);
    EXPECT_TRUE(RenderSettings::Skybox());
    for (auto [color, grey] : {std::pair{RenderSettings::AmbientSkyColor(), 0.632f},
                               std::pair{RenderSettings::AmbientEquatorColor(), 0.7735849f},
                               std::pair{RenderSettings::AmbientGroundColor(), 0.4463553f}}) {
        EXPECT_EQ(color, engine::Color(grey, grey, grey, grey)) << "no ambient colour is opaque: alpha is its grey";
    }
}

} // namespace
