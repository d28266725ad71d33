#include "Scripts/Main.h"

#include "Scripts/share/SharedPlay.h"

#include "Scripts/GUIName.h"
#include "Scripts/GameFactory.h"
#include "Scripts/GameView.h"
#include "Scripts/StageChoice.h"
#include "Scripts/progress/PlayerDataManagerReference.h"
#include "engine/rx/AddTo.h"
#include "engine/object/FieldVisitor.h"
#include "engine/sdk/SocialSdk.h"
#include "panels/GUIManager.h"

using Velkin::GUI::GUIManager;

void Main::Awake() {
    // The mode is chosen before the instance is fetched, since game views later fetch their
    // progress through the same reference.
    Project::PlayerDataManagerReference::StartRealMode();
    playerDataManager = Project::PlayerDataManagerReference::GetInstance();
    SocialStep();
}

void Main::Start() {
    InstantiateStage();
    GUIManager& gui = GUIManager::instance();
    gui.ShowGUI(GUIName::GUI_UIMainGameHandler, {});
    gui.HideGUI(GUIName::GUI_UIMainMenuHandler, {});
    gui.HideGUI(GUIName::GUI_UIWinHandler, {});
    gui.HideGUI(GUIName::GUI_UIFailHandler, {});
}

void Main::OnApplicationPause(bool paused) {
    if (!paused) SocialStep();
}

void Main::SocialStep() {
    if (engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::ActivateApp();
        return;
    }
    // Activation waits for the callback here; later resumes take the branch above once the SDK is
    // initialized.
    engine::SocialSdk::Init([] { engine::SocialSdk::ActivateApp(); });
}

void Main::InstantiateStage() {
    int stage = isDebug ? debugStage : playerDataManager->data.currentStage;
    if (!isDebug) {
        // A stage picked on the map, if it is still one the player has passed.
        if (auto chosen = StageChoice::Chosen(); chosen && *chosen < stage)
            stage = *chosen;
        else
            StageChoice::Clear();
    }
    SharedPlay::Mode mode = SharedPlay::CurrentMode();
    if (mode == SharedPlay::Mode::Watch) stage = SharedPlay::Run().stage;
    if (mode == SharedPlay::Mode::Try) stage = SharedPlay::TryStage();
    Tessel::Core::IModel* model = GameFactory::Instantiate(GameContext(stage));
    auto* view = dynamic_cast<GameView*>(model);
    if (!view) return; // the factory has reported why
    // A shared run, and the player's try of its stage, play on a record of their own.
    if (mode == SharedPlay::Mode::Watch) view->WatchSharedRun(SharedPlay::Run());
    if (mode == SharedPlay::Mode::Try) view->UseSeparateRecord();
    engine::Ref<Main> self(this);
    engine::Ref<GameView> ended(view);
    engine::rx::AddTo(view->OnDispose().Subscribe([self, ended] {
        // A won replay is done: the next view plays the stored stage again. (The
        // view's object is destroyed only at the end of the frame.)
        if (ended && ended->LastEndReason() == GameView::EndReason::Goal) StageChoice::Clear();
        if (self) self->InstantiateStage();
    }),
                      engine::Ref<engine::GameObject>(&view->GetGameObject()));
}

void Main::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("isDebug", isDebug);
    v("debugStage", debugStage);
}
