#include "core/studio/SimpleCameraCapture.h"

#include "engine/object/Scene.h"
#include "engine/render/LayerMask.h"
#include "engine/render/RenderTexture.h"

SimpleCameraCapture::SimpleCameraCapture() {
    engine::GameObject& carrier = engine::Scene::Current().CreateGameObject("SimpleCameraCapture");
    container = engine::Ref<engine::GameObject>(&carrier);
    camera = engine::Ref<engine::Camera>(carrier.AddComponent<engine::Camera>());
    camera->SetEnabled(false);
}

SimpleCameraCapture& SimpleCameraCapture::SetBackgroundColor(const engine::Color& color) {
    camera->backgroundColor = color;
    return *this;
}

SimpleCameraCapture& SimpleCameraCapture::SetClearFlags(engine::CameraClearFlags flags) {
    camera->clearFlags = flags;
    return *this;
}

SimpleCameraCapture& SimpleCameraCapture::SetPosition(const glm::vec3& position, bool local) {
    if (local)
        container->GetTransform().SetLocalPosition(position);
    else
        container->GetTransform().SetPosition(position);
    return *this;
}

SimpleCameraCapture& SimpleCameraCapture::SetRotation(const glm::vec3& rotation, bool local) {
    if (local)
        container->GetTransform().SetLocalEulerAngles(rotation);
    else
        container->GetTransform().SetEulerAngles(rotation);
    return *this;
}

SimpleCameraCapture& SimpleCameraCapture::SetParent(engine::Transform* parent) {
    container->GetTransform().SetParent(parent, true);
    return *this;
}

SimpleCameraCapture& SimpleCameraCapture::SetCullingMask(const std::vector<std::string>& layers) {
    camera->cullingMask = engine::LayerMask::GetMask(layers);
    return *this;
}

SimpleCameraCapture& SimpleCameraCapture::SetCameraRenderMode(bool orthographic, float orthographicSize) {
    camera->orthographic = orthographic;
    camera->orthographicSize = orthographicSize;
    return *this;
}

std::unique_ptr<engine::Texture2D> SimpleCameraCapture::Capture() {
    camera->SetEnabled(true);
    auto target = std::make_shared<engine::RenderTexture>(renderTextureSize, renderTextureSize, 24);
    target->Create();
    camera->SetTargetTexture(target);
    camera->Render();
    auto texture =
        std::make_unique<engine::Texture2D>(renderTextureSize, renderTextureSize, engine::TextureFormat::ARGB32, false);
    engine::RenderTexture* previous = engine::RenderTexture::Active();
    engine::RenderTexture::SetActive(target.get());
    texture->ReadPixels({0.0f, 0.0f, static_cast<float>(target->Width()), static_cast<float>(target->Height())}, 0, 0);
    texture->Apply();
    engine::RenderTexture::SetActive(previous);
    camera->SetTargetTexture(nullptr);
    camera->SetEnabled(false);
    target->Release();
    return texture;
}

void SimpleCameraCapture::Dispose() {
    if (container) engine::Destroy(*container);
}
