#include "engine/spline/CurveSample.h"

#include <cmath>

namespace engine::spline {

glm::quat CurveSample::Rotation() const {
    float tl = glm::length(tangent);
    if (tl < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 forward = tangent / tl;
    glm::vec3 u = up - forward * glm::dot(up, forward);
    float ul = glm::length(u);
    if (ul < 1e-6f) {
        // Up along the tangent: any up will do, pick one that is stable.
        glm::vec3 axis = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        u = axis - forward * glm::dot(axis, forward);
        ul = glm::length(u);
    }
    u /= ul;
    glm::vec3 right = glm::cross(u, forward);
    return glm::normalize(glm::quat_cast(glm::mat3(right, u, forward)));
}

} // namespace engine::spline
