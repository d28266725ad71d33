#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/resources/Fields.h"

namespace engine {

Camera* Camera::Main() {
    Scene* scene = Scene::CurrentOrNull();
    if (!scene) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : scene->FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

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
}

} // namespace engine
