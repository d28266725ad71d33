#pragma once
// ParticleSoundSystem: repeats a sound at the emission interval of a particle
// system (or at a custom interval), on game time.
//
//   {"type": "ParticleSoundSystem",
//    "particle": {"ref": "Sparks", "component": "ParticleSystem"},
//    "bornSound": {"ref": "Sparks", "component": "AudioSource"},
//    "customInterval": false, "customIntervalValue": 0.25}
//
// The interval is 1 / the particle system's emission rate over time, read when the
// component wakes; a rate of 0 plays the sound once. Without a particle system only
// a custom interval works; otherwise an error names the object.
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace Tessel::Core::Sound {

class ParticleSoundSystem : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> particle; ///< required unless customInterval
    engine::Ref<engine::AudioSource> bornSound;   ///< required
    bool customInterval = false;
    float customIntervalValue = 0.0f; ///< seconds

    /// Seconds between two sounds (1 / emission rate, or the custom interval).
    float EmitRate() const { return emitRate; }

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::optional<float> EmissionRate() const;

    float emitRate = 0.0f;
    float timeCount = 0.0f;
};

} // namespace Tessel::Core::Sound
