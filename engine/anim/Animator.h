#pragma once
// Animator: runs an AnimatorController's state machine on its object: each layer
// is in one state playing that state's clip, and moves to another state when a
// transition's conditions on the parameters (and its exit time) are met,
// cross-fading over the transition's duration.
//
//   {"type": "Animator", "controller": {"asset": "Animators/Badge"}, "speed": 1}
//
//   animator->SetTrigger("pulse");            // consumed by the transition it fires
//   animator->SetBool("isOpen", true);
//   animator->Play("Idle", 0, 0.5f);           // jump to the middle of Idle on layer 0
//   animator->SetSpeed(0);                     // freeze (the state machine still reads parameters)
//
// Advances on game time in the frame's Animation phase (AnimationSystem), by
// deltaTime × speed × the state's speed. Layers are posed in order; a later
// layer's clips overwrite what an earlier one set. Parameter values belong to the
// animator and start at the controller's defaults; a name that the controller
// does not have, or has with another type, logs a warning and changes nothing.
// Without a controller nothing happens.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class Animator : public AnimationPlayer {
public:
    /// Every layer restarts in its default state; parameters go back to their defaults.
    void SetController(std::shared_ptr<AnimatorController> value);
    bool HasController() const { return controller != nullptr; }

    /// Playback speed, a factor on game time (negative plays backwards).
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    /// Seconds into layer 0's current state.
    float PlaybackTime() const;
    /// Moves layer 0's current state to `seconds` (a transition in progress ends).
    void SetPlaybackTime(float seconds);

    /// Jumps to `stateName` on `layer` (-1: the first layer that has it) at
    /// `normalizedTime` (1 = one pass of the state's clip); a transition in
    /// progress there ends. Takes effect at the next evaluation. An unknown state
    /// logs a warning and changes nothing.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0.0f);

    /// The controller's parameters (empty without one).
    const std::vector<AnimatorParameter>& Parameters() const;
    bool HasParameter(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    /// A trigger stays set until a transition that tests it fires, or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return GetBool(name); }
    /// Every parameter back to the controller's default.
    void ResetParameters();

    /// Layer state, for tests and tools.
    /// Name of the current state (the source while a transition runs); "" without a controller.
    std::string CurrentStateName(int layer = 0) const;
    /// Normalised time of the current state.
    float CurrentNormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    /// Name of the state a running transition goes to, else "".
    std::string NextStateName(int layer = 0) const;

    void Advance(float deltaTime) override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = 0;
        float time = 0;      // seconds of clip time into `state`
        bool isFresh = true; // entered and not advanced yet: an exit time of 0 still counts
        int next = -1;       // destination of a running transition
        float nextTime = 0;
        float elapsed = 0; // seconds of the transition so far
        float duration = 0;
    };

    void Initialise();
    void EnsureInitialised() const;
    /// The parameter, if it exists with one of the accepted types; else a warning.
    ParameterValue* Value(const std::string& name, AnimatorParameterType type, const char* what);
    const ParameterValue* Value(const std::string& name, AnimatorParameterType type) const;
    bool Holds(const AnimatorCondition& condition) const;
    void TryTransitions(const AnimatorLayer& layer, LayerRun& run, float previousNormalized);
    void Pose() const;

    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    mutable const AnimatorController* initialisedFor = nullptr;
    mutable std::vector<LayerRun> layers;
    mutable std::vector<ParameterValue> values;
};

} // namespace engine
