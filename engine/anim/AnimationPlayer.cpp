#include "engine/anim/AnimationPlayer.h"

#include "engine/anim/AnimationSystem.h"

namespace engine {

// A scene torn down without OnDisable must not leave a dangling entry.
AnimationPlayer::~AnimationPlayer() { AnimationSystem::Remove(*this); }

void AnimationPlayer::OnEnable() { AnimationSystem::Add(*this); }
void AnimationPlayer::OnDisable() { AnimationSystem::Remove(*this); }

} // namespace engine
