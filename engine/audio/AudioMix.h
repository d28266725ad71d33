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
//
// The 3D part also has a spread (degrees): 0 places the sound at its point, 180
// spreads it evenly around the listener (no side-to-side placement), 360 swaps the
// sides; the side-to-side component of its direction scales by 1 - spread / 180
// (the front-back component makes up the rest of the unit direction).
// And a doppler shift: the pitch is multiplied by (c + vl·u) / (c + vs·u), with u
// the unit vector from the listener to the source, vl and vs the listener's and the
// source's velocities times the doppler level (each kept below the speed of sound
// c), scaled in by the spatial blend. Level 0, or nothing moving, leaves the pitch.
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
    float spread = 0.0f;            ///< degrees, 0..360
    float dopplerLevel = 1.0f;      ///< 0..5
    glm::vec3 sourceVelocity{0.0f}; ///< world units per second
    glm::vec3 listenerVelocity{0.0f};
};

/// Metres per second: world units are metres.
inline constexpr float SPEED_OF_SOUND = 343.0f;

/// The gain factor of the 3D part at `distance`.
float DistanceAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

VoiceMix ComputeVoiceMix(const MixInput& in);

} // namespace engine
