#include "Scripts/scenery/BackgroundStage.h"

#include "engine/object/GameObject.h"
#include "engine/data/Log.h"
#include "engine/data/Random.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"

void BackgroundStage::CreateBackgroundStage(float roadLength) {
    if (distance <= 0) {
        engine::Log::Error("BackgroundStage: distance must be positive, not ", distance);
        return;
    }
    CreateTowers(static_cast<int>(roadLength / static_cast<float>(distance)));
}

void BackgroundStage::CreateTowers(int zLength) {
    for (int i = 0; i <= zLength; ++i)
        for (int j = -5; j <= 4; ++j) CreateOneTower(j * distance, i * distance);
}

void BackgroundStage::CreateOneTower(int x, int z) {
    engine::GameObject* tower = engine::Instantiate(tower1, &GetTransform());
    if (!tower) return; // the template is missing: reported by Instantiate
    int a = engine::Random::Range(-50, 50);
    int b = engine::Random::Range(-50, 50);
    tower->GetTransform().SetLocalPosition({static_cast<float>(x + a), -300.0f, static_cast<float>(z + b)});
}

void BackgroundStage::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("tower1", tower1);
    v("distance", distance);
}
