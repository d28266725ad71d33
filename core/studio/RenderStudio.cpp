#include "core/studio/RenderStudio.h"

#include <algorithm>

#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/render/LayerMask.h"

namespace {
thread_local std::unique_ptr<std::vector<engine::Ref<RenderStudio>>> studios;
}

const std::vector<engine::Ref<RenderStudio>>* RenderStudio::List() { return studios.get(); }

void RenderStudio::ResetForTests() { studios.reset(); }

RenderStudio* RenderStudio::Create(const std::string& name, std::shared_ptr<engine::RenderTexture> rt) {
    engine::Scene& scene = engine::Scene::Current();
    engine::GameObject& root = scene.CreateGameObject("RenderStudio");
    auto* studio = root.AddComponent<RenderStudio>();
    engine::GameObject& outer = scene.CreateGameObject("outerAxis", &root.GetTransform());
    engine::GameObject& inner = scene.CreateGameObject("innerAxis", &outer.GetTransform());
    engine::GameObject& box = scene.CreateGameObject("container", &root.GetTransform());
    studio->outerAxis = engine::Ref<engine::GameObject>(&outer);
    studio->innerAxis = engine::Ref<engine::GameObject>(&inner);
    studio->container = engine::Ref<engine::GameObject>(&box);
    studio->renderCamera = engine::Ref<engine::Camera>(inner.AddComponent<engine::Camera>());

    if (!studios) studios = std::make_unique<std::vector<engine::Ref<RenderStudio>>>();
    root.GetTransform().SetPosition({1000.0f * static_cast<float>(studios->size()), -1000.0f, 0.0f});
    studios->emplace_back(studio);

    studio->renderCamera->SetEnabled(false);
    root.SetName("RenderStudio - " + name);
    studio->label = name;
    studio->renderTexture = rt ? std::move(rt) : std::make_shared<engine::RenderTexture>(1000, 1000, 32);
    return studio;
}

RenderStudio* RenderStudio::GetStudio(const std::string& wanted) {
    if (!studios) return nullptr;
    for (auto& s : *studios)
        if (s && s->label == wanted) return s.Get();
    return nullptr;
}

void RenderStudio::SetAngle(float h, float v) {
    angleH = h;
    angleV = v;
}
void RenderStudio::SetDistance(float d) { distance = d; }
void RenderStudio::SetContainerPosition(const glm::vec3& p) { containerPosition = p; }
void RenderStudio::SetTurnSpeed(float speed) { turnSpeed = speed; }
void RenderStudio::SetFieldOfView(float fov) { fieldOfView = fov; }

void RenderStudio::AddTo(engine::GameObject& client) { GetTransform().SetParent(&client.GetTransform(), true); }

void RenderStudio::SetLayer(const std::string& layer) {
    int index = engine::LayerMask::NameToLayer(layer);
    if (index < 0 || index > 31) {
        // NameToLayer says -1 for an unknown name; a shift by it is undefined.
        engine::Log::Error(Describe(), ": SetLayer: there is no layer named \"", layer, "\"; the camera keeps its mask");
        return;
    }
    if (renderCamera) renderCamera->cullingMask = static_cast<int>(1u << index);
}

void RenderStudio::AddObject(engine::GameObject& go, const glm::vec3& position, const glm::vec3& rotation) {
    if (!container) return;
    go.GetTransform().SetParent(&container->GetTransform(), false);
    go.GetTransform().SetLocalPosition(position);
    go.GetTransform().SetLocalEulerAngles(rotation);
}

std::shared_ptr<engine::RenderTexture> RenderStudio::StartCamera() {
    if (renderCamera) {
        renderCamera->SetTargetTexture(renderTexture);
        renderCamera->SetEnabled(true);
    }
    adjustCamera();
    return renderTexture;
}

void RenderStudio::StopCamera() {
    if (renderCamera) renderCamera->SetEnabled(false);
}

void RenderStudio::ClearModels() {
    if (!container) return;
    engine::Transform& box = container->GetTransform();
    for (int i = 0; i < box.ChildCount(); ++i) {
        engine::Log::Message("model count ", i);
        engine::Destroy(box.GetChild(i)->GetGameObject());
    }
}

void RenderStudio::adjustCamera() {
    if (outerAxis) outerAxis->GetTransform().SetLocalEulerAngles({angleV, angleH, 0.0f});
    if (innerAxis) innerAxis->GetTransform().SetLocalPosition({0.0f, 0.0f, -distance});
    if (renderCamera) renderCamera->fieldOfView = fieldOfView;
    if (container) {
        engine::Transform& box = container->GetTransform();
        box.SetLocalPosition(containerPosition);
        if (turnSpeed != 0.0f) box.SetLocalEulerAngles({0.0f, box.LocalEulerAngles().y + turnSpeed, 0.0f});
    }
}

void RenderStudio::OnDestroy() {
    if (studios)
        studios->erase(std::remove_if(studios->begin(), studios->end(),
                                      [this](const engine::Ref<RenderStudio>& s) { return !s || s.Get() == this; }),
                       studios->end());
    renderTexture.reset();
}
