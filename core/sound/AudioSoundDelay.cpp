#include "core/sound/AudioSoundDelay.h"

#include "engine/object/FieldVisitor.h"

namespace Tessel::Core::Sound {

void AudioSoundDelay::Awake() {
    if (audioSource) audioSource->SetPlayOnAwake(false);
}

void AudioSoundDelay::OnEnable() {
    if (!audioSource) return;
    StopAllRoutines();
    StartRoutine(PlayLater());
}

engine::Routine AudioSoundDelay::PlayLater() {
    co_await engine::WaitSeconds(delayTime);
    if (audioSource) audioSource->Play();
}

void AudioSoundDelay::Reflect(engine::FieldVisitor& v) {
    engine::Behaviour::Reflect(v);
    v("audioSource", audioSource);
    v("delayTime", delayTime);
}

} // namespace Tessel::Core::Sound
