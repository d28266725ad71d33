#include "core/utilities/ComponentExtensions.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/data/Log.h"
#include "engine/render/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Every object of the subtree, in search order. Collected first so that callers may
// change the objects while walking them.
std::vector<engine::GameObject*> Subtree(const engine::Component& component, bool includeInactive) {
    std::vector<engine::GameObject*> objects;
    component.GetGameObject().VisitDepthFirst(includeInactive, [&](const engine::GameObject& o) {
        objects.push_back(const_cast<engine::GameObject*>(&o));
        return true;
    });
    return objects;
}

/// Exists, is active and enabled, and has a controller.
engine::Animator* Usable(const engine::Ref<engine::Animator>& ref) {
    engine::Animator* a = ref.Get();
    return a && a->IsActiveAndEnabled() && a->HasController() ? a : nullptr;
}

engine::Animator* Running(const engine::Ref<engine::Animator>& ref) {
    engine::Animator* a = ref.Get();
    return a && a->IsActiveAndEnabled() ? a : nullptr;
}

template <class T> bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

engine::GameObject* ComponentExtensions::FindDeep(const engine::Component& component, const std::string& name,
                                                  bool includeInactive) {
    engine::GameObject* found = nullptr;
    component.GetGameObject().VisitDepthFirst(includeInactive, [&](const engine::GameObject& o) {
        if (o.Name() == name) found = const_cast<engine::GameObject*>(&o);
        return found == nullptr;
    });
    return found;
}

std::vector<std::shared_ptr<engine::Material>> ComponentExtensions::FindMaterials(const engine::Component& component,
                                                                                  bool includeInactive, bool sharedMaterial) {
    std::vector<std::shared_ptr<engine::Material>> materials;
    auto keep = [&](std::shared_ptr<engine::Material> m) {
        if (m) materials.push_back(std::move(m));
    };
    for (engine::GameObject* o : Subtree(component, includeInactive))
        for (auto& c : o->Components()) {
            if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(c.get()))
                keep(sharedMaterial ? mesh->GetSharedMaterial() : mesh->GetMaterial());
            else if (auto* line = dynamic_cast<engine::LineRenderer*>(c.get()))
                keep(sharedMaterial ? line->GetSharedMaterial() : line->GetMaterial());
        }
    return materials;
}

void ComponentExtensions::SetLayer(const engine::Component& component, int layer, bool includeInactive,
                                   const std::vector<int>& ignoreLayers) {
    for (engine::GameObject* o : Subtree(component, includeInactive))
        if (!Contains(ignoreLayers, o->Layer())) o->SetLayer(layer);
}

void ComponentExtensions::SetLayer(const engine::Component& component, const std::string& layerName, bool includeInactive,
                                   const std::vector<std::string>& ignoreLayerName) {
    int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        engine::Log::Error("SetLayer: there is no layer named \"", layerName, "\"");
        return;
    }
    for (engine::GameObject* o : Subtree(component, includeInactive))
        if (!Contains(ignoreLayerName, engine::LayerMask::LayerToName(o->Layer()))) o->SetLayer(layer);
}

void ComponentExtensions::SetTag(const engine::Component& component, const std::string& tagName, bool includeInactive,
                                 const std::vector<std::string>& ignoreTagName) {
    for (engine::GameObject* o : Subtree(component, includeInactive))
        if (!Contains(ignoreTagName, o->Tag())) o->SetTag(tagName);
}

const std::vector<engine::ParticleSystem*>& ComponentExtensions::SetPause(const std::vector<engine::ParticleSystem*>& particles,
                                                                          bool isPause) {
    for (engine::ParticleSystem* system : particles) {
        if (!system) continue;
        if (isPause)
            system->Pause(true);
        else
            system->Play(true);
    }
    return particles;
}

const ComponentExtensions::Animators& ComponentExtensions::SetBool(const Animators& animators, const std::string& key,
                                                                   bool result) {
    for (const auto& ref : animators)
        if (engine::Animator* a = Usable(ref); a && HasParameter(a, key)) a->SetBool(key, result);
    return animators;
}

bool ComponentExtensions::HasParameter(const engine::Animator* animator, const std::string& paramName) {
    return animator && animator->HasParameter(paramName);
}

const ComponentExtensions::Animators& ComponentExtensions::SetTrigger(const Animators& animators, const std::string& key) {
    for (const auto& ref : animators)
        if (engine::Animator* a = Usable(ref); a && HasParameter(a, key)) a->SetTrigger(key);
    return animators;
}

const ComponentExtensions::Animators& ComponentExtensions::ResetTrigger(const Animators& animators, const std::string& key) {
    for (const auto& ref : animators)
        if (engine::Animator* a = Usable(ref); a && HasParameter(a, key)) a->ResetTrigger(key);
    return animators;
}

const ComponentExtensions::Animators& ComponentExtensions::SetFloat(const Animators& animators, const std::string& key,
                                                                    float value) {
    for (const auto& ref : animators)
        if (engine::Animator* a = Usable(ref); a && HasParameter(a, key)) a->SetFloat(key, value);
    return animators;
}

const ComponentExtensions::Animators& ComponentExtensions::SetSpeed(const Animators& animators, float speed) {
    for (const auto& ref : animators)
        if (engine::Animator* a = Running(ref)) a->SetSpeed(speed);
    return animators;
}

const ComponentExtensions::Animators& ComponentExtensions::PlayBackTime(const Animators& animators, float time) {
    for (const auto& ref : animators)
        if (engine::Animator* a = Running(ref)) a->SetPlaybackTime(time);
    return animators;
}

const ComponentExtensions::Animators& ComponentExtensions::PlayAtTime(const Animators& animators, const std::string& stateName,
                                                                      float time) {
    for (const auto& ref : animators)
        if (engine::Animator* a = ref.Get(); a && a->HasController()) a->Play(stateName, 0, time);
    return animators;
}
