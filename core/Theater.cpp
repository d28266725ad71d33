#include "core/Theater.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/data/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace Tessel::Core {

namespace {

engine::Ref<engine::GameObject> theater;
const char* PAUSABLE = "Pausable";

// Setting a flag by name through the component's own field table: the pause
// component lives in another part of the library and is found by its registered name.
class NoContext final : public engine::FieldReadContext {
public:
    engine::GameObject* ResolvePath(const std::string&) override { return nullptr; }
    engine::GameObject* ResolveInstance(int) override { return nullptr; }
    std::shared_ptr<void> LoadAsset(std::type_index, const std::string&) override { return nullptr; }
    std::shared_ptr<void> SharedAsset(int) override { return nullptr; }
};

engine::Component* PausableOf(engine::GameObject& holder) {
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find(PAUSABLE);
    if (!type) return nullptr;
    for (const auto& c : holder.Components())
        if (c->registeredType == type || std::type_index(typeid(*c)) == type->cppType) return c.get();
    return nullptr;
}

} // namespace

engine::GameObject* Theater::Holder() { return theater.Get(); }

void Theater::SetUpTheather() {
    engine::GameObject& holder = engine::Scene::Current().CreateGameObject("Theater");
    theater = engine::Ref<engine::GameObject>(&holder);
    if (auto pausable = engine::ComponentRegistry::Instance().Create(PAUSABLE)) holder.AddComponent(std::move(pausable));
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
    engine::Component* pausable = PausableOf(*theater);
    if (!pausable) return;
    nlohmann::json fields = {{"pausing", pausing}};
    NoContext context;
    engine::JsonReadVisitor reader(fields, context);
    pausable->Reflect(reader);
    if (!reader.Error().empty()) engine::Log::Error("Theater: cannot set the pause flag: ", reader.Error());
}

void Theater::ClearAll() {
    if (!theater) return;
    try {
        engine::Destroy(*theater);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    theater = engine::Ref<engine::GameObject>();
}

void Theater::ClearCache() {
    // Unreferenced assets: the resource cache holds the only other references.
    engine::Resources::ClearCache();
    engine::Log::Message("clear cache");
}

} // namespace Tessel::Core
