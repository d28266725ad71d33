#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Scene.h"
#include "engine/object/Screen.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/object/FieldVisitor.h"
#include "engine/math/FloatMath.h"
#include "engine/math/GlmMath.h"

namespace engine {

namespace {

/// Sibling indices from the scene root down to `t`: comparing two orders them as a depth-first walk would.
std::vector<int> HierarchyPath(const Transform& t) {
    std::vector<int> path;
    for (const Transform* p = &t; p; p = p->Parent()) path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

/// The current scene's active and enabled cameras, in hierarchy order.
std::vector<Camera*> SceneCameras() {
    std::vector<Camera*> cameras;
    Scene* scene = Scene::CurrentOrNull();
    if (!scene) return cameras;
    for (Camera* c : RenderRegistry::Cameras()) {
        if (!c || c->GetGameObject().GetScene() != scene || !c->IsActiveAndEnabled()) continue;
        cameras.push_back(c);
    }
    if (cameras.size() < 2) return cameras;
    // The registry holds them in enabling order; a scene has a handful.
    std::vector<std::pair<std::vector<int>, Camera*>> keyed;
    for (Camera* c : cameras) keyed.emplace_back(HierarchyPath(c->GetTransform()), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        // Two cameras on one object: component order.
        const auto& components = a.second->GetGameObject().Components();
        auto indexOf = [&](const Camera* c) {
            for (size_t i = 0; i < components.size(); ++i)
                if (components[i].get() == c) return i;
            return components.size();
        };
        return indexOf(a.second) < indexOf(b.second);
    });
    for (size_t i = 0; i < keyed.size(); ++i) cameras[i] = keyed[i].second;
    return cameras;
}

} // namespace

Camera::~Camera() { RenderRegistry::Remove(*this); }

void Camera::OnEnable() { RenderRegistry::Add(*this); }

void Camera::OnDisable() { RenderRegistry::Remove(*this); }

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : SceneCameras()) {
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras = SceneCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::SetTargetSize(int width, int height) {
    targetWidth = std::max(1, width);
    targetHeight = std::max(1, height);
}

void Camera::ClearTargetSize() { targetWidth = targetHeight = 0; }

int Camera::TargetWidth() const {
    if (targetTexture) return targetTexture->Width();
    return HasTargetSize() ? targetWidth : Screen::Width();
}
int Camera::TargetHeight() const {
    if (targetTexture) return targetTexture->Height();
    return HasTargetSize() ? targetHeight : Screen::Height();
}

Camera::PixelRectangle Camera::PixelRect() const {
    int w = TargetWidth(), h = TargetHeight();
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    PixelRectangle p;
    p.x = static_cast<int>(std::lround(x0 * static_cast<float>(w)));
    p.y = static_cast<int>(std::lround(y0 * static_cast<float>(h)));
    p.width = std::max(1, static_cast<int>(std::lround(x1 * static_cast<float>(w))) - p.x);
    p.height = std::max(1, static_cast<int>(std::lround(y1 * static_cast<float>(h))) - p.y);
    return p;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture = std::move(texture); }

void Camera::Render() {
    if (RenderPipeline* pipeline = RenderPipeline::Current()) pipeline->RenderCameraNow(*this);
}
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic) {
        float h = orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return math::Perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // GL camera space looks down -z, the transform looks along +z.
    return pose * glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
}

glm::mat4 Camera::WorldToCameraMatrix() const { return glm::inverse(CameraToWorldMatrix()); }

float Camera::HalfHeightAt(float distance) const {
    return orthographic ? orthographicSize : distance * math::Tan(glm::radians(fieldOfView) * 0.5f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const { return ViewportToWorldPoint(viewport, Aspect()); }

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport, float aspect) const {
    // Straight from the frustum's size at that distance: exact for both projections.
    float halfHeight = HalfHeightAt(viewport.z);
    float halfWidth = halfHeight * aspect;
    glm::vec3 local{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    PixelRectangle p = PixelRect();
    return {(screen.x - static_cast<float>(p.x)) / static_cast<float>(p.width),
            (screen.y - static_cast<float>(p.y)) / static_cast<float>(p.height), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    PixelRectangle p = PixelRect();
    return {static_cast<float>(p.x) + viewport.x * static_cast<float>(p.width),
            static_cast<float>(p.y) + viewport.y * static_cast<float>(p.height), viewport.z};
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(onNear, GetTransform().Forward());
    return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("depth", depth);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("cullingMask", cullingMask);
    v("depthTextureMode", depthTextureMode);
    v("allowDynamicResolution", allowDynamicResolution);
    glm::vec4 r(rect.x, rect.y, rect.width, rect.height);
    if (v("rect", r)) rect = Rect{r.x, r.y, r.z, r.w};
}

} // namespace engine
