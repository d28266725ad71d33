#include "core/screens/Theater.h"

#include "core/timers/Pausable.h"
#include "engine/data/GuardedCall.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace Tessel::Core {

namespace {
thread_local engine::Ref<engine::GameObject> theater;
} // namespace

engine::GameObject* Theater::Holder() { return theater.Get(); }

void Theater::SetUpTheather() {
    engine::GameObject& holder = engine::Scene::Current().CreateGameObject("Theater");
    theater = engine::Ref<engine::GameObject>(&holder);
    holder.AddComponent<Pausable>();
}

void Theater::AddToTheater(engine::GameObject& go) {
    if (!theater) SetUpTheather();
    go.GetTransform().SetParent(&theater->GetTransform());
}

engine::GameObject& Theater::Instantiate(const std::string& path) {
    if (!theater) SetUpTheather();
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) throw std::runtime_error("Theater: no object template was found at the path " + path);
    return prefab->Instantiate(&theater->GetTransform());
}

engine::GameObject& Theater::LoadSceneObject(const std::string& path) {
    if (!theater) SetUpTheather();
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) throw std::runtime_error(path + " Not found");
    engine::GameObject* instance = engine::Instantiate(prefab, &theater->GetTransform());
    if (!instance) throw std::runtime_error("Not found");
    return *instance;
}

void Theater::Pause(bool pausing) {
    if (!theater) return;
    if (auto* pausable = theater->GetComponent<Pausable>()) pausable->pausing = pausing;
}

void Theater::ClearAll() {
    if (!theater) return;
    engine::LoggedCall([&] { engine::Destroy(*theater); }, "Theater: destroying the theater");
    theater = engine::Ref<engine::GameObject>();
}

void Theater::ClearCache() {
    // Unreferenced assets: the resource cache holds the only other references.
    engine::Resources::ClearCache();
    engine::Log::Message("clear cache");
}

} // namespace Tessel::Core
