// The boot and the stage lifecycle: the first launch, debug stages, the restart
// chain, the stage launcher and the social SDK steps.
#include <algorithm>

#include "GameFixture.h"
#include "Scripts/GUIName.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/progress/TestPlayerDataManager.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/null/NullAudioDevice.h"
#include "engine/data/PreferenceStore.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/ui/EventSystem.h"

using engine::PreferenceStore;

namespace {

int CountGameViews(engine::Scene& scene) { return static_cast<int>(scene.FindObjectsOfType<GameView>(true).size()); }

// Every clip that reached the audio device ("play bgm2"): the null backend records them.
std::vector<std::string> DevicePlays() {
    auto* device = dynamic_cast<engine::NullAudioDevice*>(engine::AudioDevice::Current().get());
    return device ? device->Record() : std::vector<std::string>{};
}

int Count(const std::vector<std::string>& list, const std::string& prefix) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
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
    // The in-game panel is made and shown; the boot's hides of the other three find them unmade.
    using Velkin::GUI::GUIStatus;
    auto& gui = Velkin::GUI::GUIManager::instance();
    auto* inGame = gui.GetHandler<Velkin::GUI::GUIHandlerBase>(GUIName::GUI_UIMainGameHandler);
    ASSERT_NE(inGame, nullptr);
    EXPECT_TRUE(inGame->status == GUIStatus::Showing || inGame->status == GUIStatus::Showed);
    EXPECT_TRUE(inGame->guiObject && inGame->guiObject->ActiveSelf());
    for (int index : {GUIName::GUI_UIMainMenuHandler, GUIName::GUI_UIWinHandler, GUIName::GUI_UIFailHandler}) {
        auto* other = gui.GetHandler<Velkin::GUI::GUIHandlerBase>(index);
        ASSERT_NE(other, nullptr) << index;
        EXPECT_EQ(other->status, GUIStatus::Invalid) << index;
        EXPECT_FALSE(other->guiObject) << index;
    }
    // One music track of the three, and it is the current music.
    using Tessel::Core::Sound::SoundManager;
    auto plays = DevicePlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0] == "play bgm1" || plays[0] == "play bgm2" || plays[0] == "play bgm3") << plays[0];
    auto* music = SoundManager::GetAudio(SoundManager::CurrentMusicID());
    ASSERT_NE(music, nullptr);
    EXPECT_EQ("play " + music->Clip()->Name(), plays[0]);
    EXPECT_TRUE(music->IsPlaying());
    // The analytics listener stands first in the start scene: the SDK is ready before the first event.
    EXPECT_EQ(engine::AnalyticsSdk::Events(),
              (std::vector<std::string>{R"({"sdk":"analytics","event":"initialize"})",
                                        R"({"sdk":"analytics","event":"progression","status":"start","level":"1"})"}));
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
    first->ResetAll(); // a second dispose of the same view does nothing
    EXPECT_EQ(GameView::Instance(), second);
    Frames(1);
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(CountGameViews(Scene()), 1);
    EXPECT_EQ(second->Context()->stage(), 1);
    EXPECT_EQ(Count(DevicePlays(), "play bgm"), 2) << "each attempt draws its track";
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
    Frames(1); // initialisation completes on a later frame; its callback activates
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
    for (auto [color, grey] :
         {std::pair{RenderSettings::AmbientSkyColor(), 0.632f}, std::pair{RenderSettings::AmbientEquatorColor(), 0.7735849f},
          std::pair{RenderSettings::AmbientGroundColor(), 0.4463553f}}) {
        EXPECT_EQ(color, engine::Color(grey, grey, grey, grey)) << "no ambient colour is opaque: alpha is its grey";
    }
}

} // namespace
