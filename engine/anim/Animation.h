#pragma once
// Animation: the clip-playing component. It holds clips by name and plays one on
// its object and the objects below it.
//
//   {"type": "Animation", "clip": {"asset": "Prefabs/GUI/Clips/MenuShow"}}
//
//   animation->AddClip(clip, "showAnimClip");
//   animation->clip = clip;                 // the current clip
//   animation->Play("showAnimClip");        // samples time 0 now, then every frame
//
// Playing advances on game time in the frame's Animation phase (AnimationSystem).
// A clip that does not loop holds its last sample after `length` seconds and
// stops; a looping clip wraps until stopped.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"

namespace engine {

class Animation : public AnimationPlayer {
public:
    /// The current clip (Play with a name makes that clip current).
    std::shared_ptr<AnimationClip> clip;

    /// Adds or replaces the clip under `name`.
    void AddClip(std::shared_ptr<AnimationClip> value, const std::string& name);
    AnimationClip* GetClip(const std::string& name) const;
    /// Starts the named clip from time 0 (sampled inside this call); false when there is none.
    bool Play(const std::string& name);
    bool IsPlaying() const { return playing != nullptr; }
    /// Seconds into the playing clip.

    void Advance(float deltaTime) override;
    void Reflect(FieldVisitor& visitor) override;

private:
    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> clips;
    std::shared_ptr<AnimationClip> playing;
    float time = 0;
};

} // namespace engine
