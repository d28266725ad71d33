#include "core/sound/ParticleSoundSystem.h"

#include <limits>

#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

namespace Tessel::Core::Sound {

std::optional<float> ParticleSoundSystem::EmissionRate() const {
    if (!particle) return std::nullopt;
    return particle->rateOverTime;
}

void ParticleSoundSystem::Awake() {
    if (bornSound) {
        bornSound->SetPlayOnAwake(false);
        bornSound->SetLoop(false);
    } else {
        engine::Log::Error(Describe(), ": no bornSound set");
    }
    if (customInterval) {
        emitRate = customIntervalValue;
    } else if (auto rate = EmissionRate()) {
        // A rate of 0 gives an infinite interval: the sound plays once, at the start.
        emitRate = *rate != 0.0f ? 1.0f / *rate : std::numeric_limits<float>::infinity();
    } else {
        engine::Log::Error(Describe(), ": the emission rate of its particle system cannot be read",
                           particle ? "" : " (no particle set)");
        emitRate = std::numeric_limits<float>::infinity();
    }
    timeCount = emitRate;
}

void ParticleSoundSystem::Start() {
    if (bornSound) bornSound->Play();
}

void ParticleSoundSystem::Update() {
    timeCount -= engine::Time::DeltaTime();
    if (timeCount > 0) return;
    timeCount = emitRate;
    if (bornSound) bornSound->Play();
}

void ParticleSoundSystem::Reflect(engine::FieldVisitor& v) {
    engine::Behaviour::Reflect(v);
    v("particle", particle);
    v("bornSound", bornSound);
    v("customInterval", customInterval);
    v("customIntervalValue", customIntervalValue);
}

} // namespace Tessel::Core::Sound
