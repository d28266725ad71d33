#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> value, const std::string& name) {
    for (auto& [n, c] : clips)
        if (n == name) {
            c = std::move(value);
            return;
        }
    clips.emplace_back(name, std::move(value));
}

AnimationClip* Animation::GetClip(const std::string& name) const {
    for (auto& [n, c] : clips)
        if (n == name) return c.get();
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    for (auto& [n, c] : clips)
        if (n == name && c) {
            clip = c;
            playing = c;
            time = 0;
            playing->Sample(GetGameObject(), 0.0f);
            return true;
        }
    return false;
}

void Animation::Advance(float deltaTime) {
    if (!playing) return;
    time += deltaTime;
    std::shared_ptr<AnimationClip> current = playing; // sampling may stop or replace it
    if (current->loop && current->length > 0) {
        current->Sample(GetGameObject(), std::fmod(time, current->length));
        return;
    }
    current->Sample(GetGameObject(), std::min(time, current->length));
    if (time >= current->length && playing == current) playing = nullptr;
}

void Animation::Reflect(FieldVisitor& v) {
    AnimationPlayer::Reflect(v);
    v("clip", clip);
}

} // namespace engine
