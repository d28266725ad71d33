#pragma once
// ParticleSoundSystem: repeats a sound at the emission interval of a particle
// system (or at a custom interval), on game time.
//
//   {"type": "ParticleSoundSystem",
//    "particle": {"ref": "Sparks", "component": "ParticleSystem"},
//    "bornSound": {"ref": "Sparks", "component": "AudioSource"},
//    "customInterval": false, "customIntervalValue": 0.25}
//
// The engine's particle system is not here yet, so `particle` is held as any
// component and its emission rate (particles per second) is read through
// SetEmissionRateReader, which the engine's particle system installs once it
// exists. With no reader, or a component it does not know, only a custom interval
// works; otherwise an error names the object. When the particle component type
// lands, `particle` becomes a Ref to it and EmissionRate() reads it directly.
#include <functional>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace Tessel::Core::Sound {

class ParticleSoundSystem : public engine::Behaviour {
public:
    using EmissionRateReader = std::function<std::optional<float>(const engine::Component& particle)>;

    engine::Ref<engine::Component> particle;  ///< required
    engine::Ref<engine::AudioSource> bornSound;  ///< required
    bool customInterval = false;
    float customIntervalValue = 0.0f;  ///< seconds

    /// Seconds between two sounds (1 / emission rate, or the custom interval).
    float EmitRate() const { return emitRate; }
    /// Seconds until the next sound.
    float TimeCount() const { return timeCount; }

    /// How the emission rate of a particle component is read; null: none can be.
    static void SetEmissionRateReader(EmissionRateReader reader);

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
