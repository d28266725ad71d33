#pragma once
// AnimationPlayer: the base of the components that pose their objects from clips
// (Animation, Animator). While active and enabled a player is advanced once per
// frame in the frame's Animation phase (after Update, routines and tweens, before
// LateUpdate) by the frame's game time; see AnimationSystem.
#include "engine/object/Behaviour.h"

namespace engine {

class AnimationPlayer : public Behaviour {
public:
    ~AnimationPlayer() override;

    /// Moves the player on by `deltaTime` game seconds and poses its objects.
    virtual void Advance(float deltaTime) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
