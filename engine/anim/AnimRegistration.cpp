#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace engine {

void RegisterAnimationTypes() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Animation>("Animation");
    registry.Register<Animator>("Animator");
    Resources::RegisterLoader<AnimationClip>(&AnimationClip::LoadFromResources);
    Resources::RegisterLoader<AnimatorController>(&AnimatorController::LoadFromResources);
}

} // namespace engine
