#include "Scripts/scenery/BackgroundController.h"

#include "Scripts/scenery/BackgroundStage.h"
#include "engine/object/GameObject.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"

thread_local engine::Ref<BackgroundController> BackgroundController::instance;

void BackgroundController::Awake() { instance = engine::Ref<BackgroundController>(this); }

void BackgroundController::Start() { CreateOneBackgoundStage(); }

BackgroundStage* BackgroundController::CreateOneBackgoundStage() {
    engine::GameObject* object = engine::Instantiate(backgroundStage, &GetTransform());
    if (!object) return nullptr; // reported by Instantiate
    BackgroundStage* stage = object->GetComponent<BackgroundStage>();
    if (!stage) {
        engine::Log::Error("BackgroundController: the stage template has no BackgroundStage on its root");
        return nullptr;
    }
    stage->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    if (stage->distance <= 0) {
        engine::Log::Error("BackgroundController: the stage's distance must be positive, not ", stage->distance);
        return stage;
    }
    stage->CreateTowers(static_cast<int>(800.0f / static_cast<float>(stage->distance)));
    return stage;
}

void BackgroundController::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("backgroundStage", backgroundStage);
}
