#pragma once
// AudioSoundDelay: starts an audio source `delayTime` seconds of game time after
// each time this component is enabled (instead of at once when it is created).
//
//   {"type": "AudioSoundDelay", "audioSource": {"ref": "", "component": "AudioSource"}, "delayTime": 0.5}
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace Tessel::Core::Sound {

class AudioSoundDelay : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audioSource;
    float delayTime = 0.5f; ///< game seconds

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine PlayLater();
};

} // namespace Tessel::Core::Sound
