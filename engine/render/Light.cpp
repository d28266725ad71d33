#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

namespace {
thread_local std::vector<Light*> enabledLights;
void Forget(Light* light) {
    enabledLights.erase(std::remove(enabledLights.begin(), enabledLights.end(), light), enabledLights.end());
}
} // namespace

Light::~Light() { Forget(this); }
void Light::OnEnable() { enabledLights.push_back(this); }
void Light::OnDisable() { Forget(this); }

Light* Light::Main() {
    Scene* scene = Scene::CurrentOrNull();
    for (Light* l : enabledLights)
        if (l->GetGameObject().GetScene() == scene && l->IsActiveAndEnabled()) return l;
    return nullptr;
}

void Light::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("color", color);
    v("intensity", intensity);
}

} // namespace engine
