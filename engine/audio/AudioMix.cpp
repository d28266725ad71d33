#include "engine/audio/AudioMix.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float MIN_PITCH = 0.001f;

/// Velocity along `toward`, kept safely below the speed of sound (a teleport would
/// otherwise divide by zero or flip the pitch).
float Along(const glm::vec3& velocity, const glm::vec3& toward, float level) {
    constexpr float LIMIT = SPEED_OF_SOUND * 0.9f;
    return std::clamp(glm::dot(velocity, toward) * level, -LIMIT, LIMIT);
}

/// `u`: unit vector from the listener to the source, in world space.
float DopplerFactor(const MixInput& in, const glm::vec3& u) {
    float level = std::clamp(in.dopplerLevel, 0.0f, 5.0f);
    if (level == 0) return 1.0f;
    return (SPEED_OF_SOUND + Along(in.listenerVelocity, u, level)) / (SPEED_OF_SOUND + Along(in.sourceVelocity, u, level));
}
} // namespace

float DistanceAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    if (distance <= minDistance) return 1.0f;
    float d = std::min(distance, std::max(maxDistance, minDistance));
    if (mode == AudioRolloffMode::Linear) {
        if (maxDistance <= minDistance) return 0.0f;
        return std::clamp(1.0f - (d - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f);
    }
    return minDistance > 0 ? std::clamp(minDistance / d, 0.0f, 1.0f) : 0.0f;
}

VoiceMix ComputeVoiceMix(const MixInput& in) {
    VoiceMix mix;
    float blend = std::clamp(in.spatialBlend, 0.0f, 1.0f);
    float pan = std::clamp(in.stereoPan, -1.0f, 1.0f);
    glm::vec3 flat(pan, 0.0f, std::sqrt(std::max(0.0f, 1.0f - pan * pan)));
    glm::vec3 direction = flat;
    float attenuation = 1.0f;
    float doppler = 1.0f;
    if (blend > 0) {
        glm::vec3 offset = glm::inverse(in.listenerRotation) * (in.sourcePosition - in.listenerPosition);
        float distance = glm::length(offset);
        glm::vec3 spatial = distance > 1e-6f ? offset / distance : glm::vec3(0.0f, 0.0f, 1.0f);
        if (in.spread > 0) {
            // Narrow the side-to-side placement; the front-back part takes up the rest
            // so the direction stays a unit vector (the backend pans by it).
            spatial.x *= 1.0f - std::clamp(in.spread, 0.0f, 360.0f) / 180.0f;
            float frontBack = std::sqrt(std::max(0.0f, 1.0f - spatial.x * spatial.x - spatial.y * spatial.y));
            spatial.z = spatial.z < 0 ? -frontBack : frontBack;
        }
        attenuation = DistanceAttenuation(in.rolloffMode, in.minDistance, in.maxDistance, distance);
        if (distance > 1e-6f) doppler = DopplerFactor(in, (in.sourcePosition - in.listenerPosition) / distance);
        direction = flat * (1.0f - blend) + spatial * blend;
        float length = glm::length(direction);
        direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    float gain = in.mute ? 0.0f : std::clamp(in.volume, 0.0f, 1.0f);
    mix.gain = gain * ((1.0f - blend) + blend * attenuation);
    mix.pitch = std::max(std::fabs(in.pitch) * ((1.0f - blend) + blend * doppler), MIN_PITCH);
    mix.direction = direction;
    return mix;
}

} // namespace engine
