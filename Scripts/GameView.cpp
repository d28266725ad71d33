#include "Scripts/GameView.h"

#include "Scripts/GUIName.h"
#include "Scripts/PlayerDataManagerReference.h"
#include "core/sound/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "panels/GUIManager.h"

using Tessel::Core::Sound::SoundManager;
using Velkin::GUI::GUIManager;

engine::Ref<GameView> GameView::instance;

GameView* GameView::Create(engine::Transform* parent) {
    auto prefab = engine::Resources::Load<engine::Prefab>(TEMPLATE_PATH);
    if (!prefab) {
        engine::Log::Error("GameView: no template at \"", TEMPLATE_PATH, "\"");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(prefab, parent);
    GameView* view = object ? object->GetComponent<GameView>() : nullptr;
    if (object && !view) engine::Log::Error("GameView: the template \"", TEMPLATE_PATH, "\" has no GameView on its root");
    return view;
}

void GameView::Awake() {
    playerDataManager = Project::PlayerDataManagerReference::GetInstance();
    instance = engine::Ref<GameView>(this);
    if (resetButton) {
        engine::Ref<GameView> self(this);
        resetButton->onClick.AddListener([self] {
            if (self) self->ResetAll();
        });
    } else {
        engine::Log::Error("GameView: the template sets no resetButton");
    }
    int n = engine::Random::Range(1, 4);
    SoundManager::StopAllMusic();
    SoundManager::PlayLocalMusic("bgm" + std::to_string(n), false);
    SetUpLight();
    GUIManager::instance().ShowGUI(GUIName::GUI_UIMainGameHandler, {});
}

void GameView::SetUpLight() {
    engine::RenderSettings::SetSkybox(skybox);
    engine::RenderSettings::SetAmbientMode(engine::AmbientMode::Trilight);
    engine::RenderSettings::SetAmbientSkyColor(engine::Color::White() * 0.632f);
    engine::RenderSettings::SetAmbientEquatorColor(engine::Color::White() * 0.7735849f);
    engine::RenderSettings::SetAmbientGroundColor(engine::Color::White() * 0.4463553f);
}

void GameView::SetContext(const GameContext& context) {
    gameContext = context;
    engine::AnalyticsSdk::ProgressionEvent(engine::ProgressionStatus::Start, std::to_string(context.stage()));
    if (goalView) goalView->GetGameObject().SetActive(false);
    camera = engine::Ref<engine::Camera>(GetComponentInChildren<engine::Camera>());
    if (camera) {
        deltaCameraZ = camera->GetTransform().Position().z;
        deltaCameraY = camera->GetTransform().Position().y;
    } else {
        engine::Log::Error("GameView: no active camera among the view's descendants");
    }
}

void GameView::ResetAll() { Dispose(); }

void GameView::Reflect(engine::FieldVisitor& v) {
    AbstractView::Reflect(v);
    v("resetButton", resetButton);
    v("courseContainer", courseContainer);
    v("goalView", goalView);
    v("skybox", skybox);
    v("courseLength", courseLength);
}
