#include "engine/tween/Tween.h"

#include <utility>

namespace engine::tween {

TweenHandle Tween::Value(std::function<float()> getter, std::function<void(float)> setter, float to, float durationSeconds) {
    return TweenRunner::Main().Value(std::move(getter), std::move(setter), to, durationSeconds);
}

TweenHandle Tween::Vector3(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, const glm::vec3& to,
                           float durationSeconds) {
    return TweenRunner::Main().Vector3(std::move(getter), std::move(setter), to, durationSeconds);
}

int Tween::Kill(const std::string& id) { return TweenRunner::Main().Kill(id); }

int Tween::KillTarget(const void* target) { return TweenRunner::Main().KillTarget(target); }

bool Tween::IsTweening(const std::string& id) { return TweenRunner::Main().IsTweening(id); }

} // namespace engine::tween
