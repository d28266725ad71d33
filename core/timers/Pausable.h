#pragma once
// Pausable: freezes and unfreezes everything in its object's subtree when its
// `pausing` flag changes.
//
//   holder->GetComponent<Pausable>()->pausing = true;    // applied in the holder's next Update
//   holder->GetComponent<Pausable>()->pausing = false;   // resumes what that pause froze
//
// Once per frame (its Update) it compares `pausing` with the state last applied. A
// pause puts to sleep every awake rigid body of the object and its active descendants
// (their velocities kept for the resume), disables every enabled script behaviour
// (the game's own components) there but itself, disables the enabled animators and
// pauses the particle systems there; the engine's other components (bodies,
// colliders, cameras, renderers, canvases, lights, audio sources and listeners,
// splines, other animation, graphic materials) are left as they are.
// Objects listed in `ignoreObjects` keep their own bodies and behaviours running
// (their children are not ignored). A resume wakes exactly the bodies, re-enables
// exactly the behaviours and animators, and plays exactly the particle systems of
// the last pause. (An animator that was already disabled is not collected, so a
// resume never switches on one that was off before.)
#include <vector>

#include "core/timers/RigidbodyVelocity.h"
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

class Pausable : public engine::Behaviour {
public:
    bool pausing = false; ///< the requested state
    std::vector<engine::Ref<engine::GameObject>> ignoreObjects;

    bool IsPaused() const { return prevPausing; }
    const std::vector<engine::Ref<engine::Rigidbody>>& PausingRigidbodies() const { return pausingRigidbodies; }
    const std::vector<engine::Ref<engine::Behaviour>>& PausingBehaviours() const { return pausingBehaviours; }
    const std::vector<engine::Ref<engine::Animator>>& Animators() const { return animators; }

    /// Whether a pause disables `behaviour`: scripts yes, the engine's own components no.
    static bool IsScriptBehaviour(const engine::Behaviour& behaviour);
    /// Enables (`!isPause`) or disables every live animator of `source`; nothing
    /// when `source` is null.
    static void PauseAnimators(const std::vector<engine::Ref<engine::Animator>>* source, bool isPause);
    /// Pauses (`isPause`) or plays each live system of `source` with its children;
    /// nothing when `source` is null.
    static void PauseParticles(const std::vector<engine::Ref<engine::ParticleSystem>>* source, bool isPause);

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;

private:
    void Pause();
    void Resume();
    bool IsIgnored(const engine::GameObject& object) const;

    bool prevPausing = false;
    std::vector<RigidbodyVelocity> rigidbodyVelocities;
    std::vector<engine::Ref<engine::Rigidbody>> pausingRigidbodies;
    std::vector<engine::Ref<engine::Behaviour>> pausingBehaviours;
    std::vector<engine::Ref<engine::Animator>> animators;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
};
