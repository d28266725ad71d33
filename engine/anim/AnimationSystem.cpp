#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/object/Ref.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"

namespace engine {

namespace {
// Per thread, like every engine world: the level checker runs one world per worker.
std::vector<AnimationPlayer*>& Players() {
    thread_local std::vector<AnimationPlayer*> list;
    return list;
}
} // namespace

int AnimationSystem::Install(Runtime& runtime) {
    return runtime.AddPhaseHook(FramePhase::Animation, [] { AdvanceAll(Time::DeltaTime()); });
}

void AnimationSystem::AdvanceAll(float deltaTime) {
    // A player may enable, disable or destroy others (or itself) while it poses:
    // walk a snapshot of handles.
    std::vector<Ref<AnimationPlayer>> snapshot(Players().begin(), Players().end());
    for (const Ref<AnimationPlayer>& ref : snapshot) {
        AnimationPlayer* player = ref.Get();
        if (!player || !player->IsActiveAndEnabled()) continue;
        Scene::Guarded(*player, "Animation", [&] { player->Advance(deltaTime); });
    }
}

void AnimationSystem::Add(AnimationPlayer& player) {
    auto& list = Players();
    if (std::find(list.begin(), list.end(), &player) == list.end()) list.push_back(&player);
}

void AnimationSystem::Remove(AnimationPlayer& player) {
    auto& list = Players();
    list.erase(std::remove(list.begin(), list.end(), &player), list.end());
}

} // namespace engine
