#pragma once
// AnimationSystem: advances every active, enabled clip player (Animation,
// Animator) once per frame, in the order they were enabled.
//
//   engine::AnimationSystem::Install(runtime);   // the Application does this
//
// Install adds the Animation-phase hook to a runtime; each frame it calls
// Advance(Time::DeltaTime()) on the players, so they run on game time (a time
// scale of 0 freezes them). Without the hook nothing animates: tests that build a
// bare Runtime install it themselves.
namespace engine {

class AnimationPlayer;
class Runtime;

class AnimationSystem {
public:
    /// Adds the hook to `runtime`; returns its id.
    static int Install(Runtime& runtime);
    /// One frame's work: every registered player, `deltaTime` game seconds on.
    static void AdvanceAll(float deltaTime);

    /// AnimationPlayer's OnEnable / OnDisable.
    static void Add(AnimationPlayer& player);
    static void Remove(AnimationPlayer& player);
};

} // namespace engine
