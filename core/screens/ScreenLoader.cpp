#include "core/screens/ScreenLoader.h"

#include <limits>
#include <stdexcept>

#include "core/screens/LimitedCanvas.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace Tessel::Core {

namespace {
thread_local engine::Ref<LimitedCanvas> limitedCanvas;
thread_local engine::Ref<engine::GameObject> background;
thread_local engine::Ref<engine::Camera> camera;
} // namespace

void ScreenLoader::SetUpCanvas() {
    auto prefab = engine::Resources::Load<engine::Prefab>(CANVAS_PATH);
    if (!prefab)
        throw std::runtime_error(std::string("ScreenLoader: create the canvas object template at the resource path \"") +
                                 CANVAS_PATH + "\"");
    engine::GameObject& canvasObject = prefab->Instantiate(nullptr);
    limitedCanvas = engine::Ref<LimitedCanvas>(canvasObject.AddComponent<LimitedCanvas>());
    limitedCanvas->maxAspectRatio = maxAspectRatio;

    camera = engine::Ref<engine::Camera>();
    for (engine::Camera* c : canvasObject.GetComponentsInChildren<engine::Camera>())
        if (c->IsActiveAndEnabled()) {
            camera = engine::Ref<engine::Camera>(c);
            break;
        }
    if (!camera) {
        engine::GameObject& holder = canvasObject.GetScene()->CreateGameObject("Camera", &canvasObject.GetTransform());
        auto* created = holder.AddComponent<engine::Camera>();
        created->depth = static_cast<float>(std::numeric_limits<int>::min());
        holder.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera = engine::Ref<engine::Camera>(created);
    }
    camera->clearFlags = engine::CameraClearFlags::SolidColor;

    if (auto backgroundPrefab = engine::Resources::Load<engine::Prefab>(BACKGROUND_PATH)) {
        engine::GameObject& made = backgroundPrefab->Instantiate(nullptr);
        background = engine::Ref<engine::GameObject>(&made);
        limitedCanvas->Insert(made, 1);
    }
}

engine::GameObject& ScreenLoader::LoadObject(const std::string& path, int slot) {
    if (!limitedCanvas) SetUpCanvas();
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) throw std::runtime_error(path + " doesn't exist");
    engine::GameObject& instance = prefab->Instantiate(nullptr);
    limitedCanvas->Insert(instance, slot);
    return instance;
}

void ScreenLoader::Reset2D() {
    if (limitedCanvas) engine::Destroy(limitedCanvas->GetGameObject());
    if (background) engine::Destroy(*background);
    limitedCanvas = engine::Ref<LimitedCanvas>();
    background = engine::Ref<engine::GameObject>();
    camera = engine::Ref<engine::Camera>();
}

engine::Canvas* ScreenLoader::GetCanvas() {
    if (!limitedCanvas) {
        engine::Log::Error("ScreenLoader: the canvas is not set up");
        return nullptr;
    }
    return limitedCanvas->GetComponent<engine::Canvas>();
}

engine::Camera* ScreenLoader::GetCamera() { return camera.Get(); }
LimitedCanvas* ScreenLoader::GetLimitedCanvas() { return limitedCanvas.Get(); }
engine::GameObject* ScreenLoader::Background() { return background.Get(); }

void ScreenLoader::SetCameraBackgroundColor(const engine::Color& color) {
    if (camera) camera->backgroundColor = color;
}

glm::vec2 ScreenLoader::CanvasRefRez() {
    const auto* scaler = limitedCanvas ? limitedCanvas->GetComponent<engine::CanvasScaler>() : nullptr;
    return scaler ? scaler->referenceResolution : glm::vec2(0.0f);
}

glm::vec2 ScreenLoader::CanvasSize() {
    return limitedCanvas && limitedCanvas->canvasRect ? limitedCanvas->canvasRect->sizeDelta : glm::vec2(0.0f);
}

glm::vec3 ScreenLoader::CanvasScale() { return limitedCanvas ? limitedCanvas->GetTransform().LocalScale() : glm::vec3(0.0f); }

void ScreenLoader::ResetForTests() {
    limitedCanvas = engine::Ref<LimitedCanvas>();
    background = engine::Ref<engine::GameObject>();
    camera = engine::Ref<engine::Camera>();
    maxAspectRatio = 3.0f;
}

} // namespace Tessel::Core
