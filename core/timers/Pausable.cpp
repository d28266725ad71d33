#include "core/timers/Pausable.h"

#include <algorithm>

#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicMaterial.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderable.h"
#include "engine/render/UiSurface.h"
#include "engine/spline/Spline.h"

namespace {

template <class... Types> bool IsAnyOf(const engine::Behaviour& b) {
    return (... || (dynamic_cast<const Types*>(&b) != nullptr));
}

} // namespace

bool Pausable::IsScriptBehaviour(const engine::Behaviour& b) {
    // The engine's own components. Disabling them would take bodies out of the
    // simulation, hide the scene, darken its lights or silence its sound for good,
    // not pause it; a disabled light or sound comes back on as it was, but a pause
    // is for what the game's own code does. Animators and particle systems are
    // paused through their own lists; other animation plays on.
    return !IsAnyOf<engine::Rigidbody, engine::Collider, engine::Camera, engine::Light, engine::Renderable, engine::MeshFilter,
                    engine::UiSurface, engine::AnimationPlayer, engine::AudioSource, engine::AudioListener,
                    engine::spline::Spline, engine::GraphicMaterial>(b);
}

void Pausable::PauseAnimators(const std::vector<engine::Ref<engine::Animator>>* source, bool isPause) {
    if (!source) return;
    for (const auto& ref : *source)
        if (engine::Animator* animator = ref.Get()) animator->SetEnabled(!isPause);
}

void Pausable::PauseParticles(const std::vector<engine::Ref<engine::ParticleSystem>>* source, bool isPause) {
    if (!source) return;
    for (const auto& ref : *source) {
        engine::ParticleSystem* system = ref.Get();
        if (!system) continue;
        if (isPause)
            system->Pause(true);
        else
            system->Play(true);
    }
}

void Pausable::Update() {
    if (pausing == prevPausing) return;
    if (pausing)
        Pause();
    else
        Resume();
    prevPausing = pausing;
}

bool Pausable::IsIgnored(const engine::GameObject& object) const {
    return std::any_of(ignoreObjects.begin(), ignoreObjects.end(),
                       [&](const engine::Ref<engine::GameObject>& r) { return r.Get() == &object; });
}

void Pausable::Pause() {
    pausingRigidbodies.clear();
    rigidbodyVelocities.clear();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(false)) {
        if (body->IsSleeping() || IsIgnored(body->GetGameObject())) continue;
        pausingRigidbodies.emplace_back(body);
        rigidbodyVelocities.emplace_back(*body);
    }
    for (auto& body : pausingRigidbodies) body->Sleep();

    pausingBehaviours.clear();
    for (engine::Behaviour* b : GetComponentsInChildren<engine::Behaviour>(false)) {
        if (b == this || !b->Enabled() || !IsScriptBehaviour(*b) || IsIgnored(b->GetGameObject())) continue;
        pausingBehaviours.emplace_back(b);
    }
    for (auto& b : pausingBehaviours)
        if (engine::Behaviour* alive = b.Get()) alive->SetEnabled(false);

    animators.clear();
    for (engine::Animator* animator : GetComponentsInChildren<engine::Animator>(false))
        if (animator->Enabled()) animators.emplace_back(animator);
    PauseAnimators(&animators, true);

    particles.clear();
    for (engine::ParticleSystem* system : GetComponentsInChildren<engine::ParticleSystem>(false)) particles.emplace_back(system);
    PauseParticles(&particles, true);
}

void Pausable::Resume() {
    // Objects destroyed while paused are skipped.
    for (size_t i = 0; i < pausingRigidbodies.size(); ++i) {
        engine::Rigidbody* body = pausingRigidbodies[i].Get();
        if (!body) continue;
        body->WakeUp();
        body->SetVelocity(rigidbodyVelocities[i].velocity);
        body->SetAngularVelocity(rigidbodyVelocities[i].angularVeloccity);
    }
    for (auto& b : pausingBehaviours)
        if (engine::Behaviour* alive = b.Get()) alive->SetEnabled(true);
    PauseAnimators(&animators, false);
    PauseParticles(&particles, false);
}

void Pausable::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("pausing", pausing);
    v("ignoreObjects", ignoreObjects);
}
