#pragma once
// How a source's settings and its place relative to the listener become a voice's
// gain, pitch and direction. Shared by every backend, so the null backend mixes
// exactly as the OpenAL one would be told to.
//
// Distance: between min and max distance the logarithmic mode falls off as
// min / distance and the linear mode straight from 1 to 0; nearer than min the gain
// is 1, beyond max it stays at its max-distance value. The custom mode has no curve
// here and falls off like the logarithmic one. The spatial blend mixes the 2D sound
// (no attenuation, placed by the stereo pan) with the 3D one (attenuated, placed
// where the source is). Pitch plays forwards at its magnitude (no reverse playback).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioDevice.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

struct MixInput {
    float volume = 1.0f;
    bool mute = false;
    float pitch = 1.0f;
    float stereoPan = 0.0f;
    float spatialBlend = 0.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    glm::vec3 sourcePosition{0.0f};
    glm::vec3 listenerPosition{0.0f};
    glm::quat listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The gain factor of the 3D part at `distance`.
float DistanceAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

VoiceMix ComputeVoiceMix(const MixInput& in);

} // namespace engine
