#pragma once
// CurveSample: where a curve is at one point, with the frame a mesh bends along.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::spline {

struct CurveSample {
    glm::vec3 location{0.0f};
    /// Unit direction of travel. Where the derivative vanishes (a node with a zero
    /// tangent) it is the limit direction next to that point; zero only when every
    /// control point of the curve coincides.
    glm::vec3 tangent{0.0f};
    /// Unit, at right angles to a non-zero tangent.
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec2 scale{1.0f, 1.0f};
    float roll = 0.0f; ///< degrees
    float distanceInCurve = 0.0f;
    float timeInCurve = 0.0f;

    /// Maps +z to the tangent and +y to the up (roll not included). Identity for a zero tangent.
    glm::quat Rotation() const;
};

} // namespace engine::spline
