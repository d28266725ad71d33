#pragma once
// The few GLM functions the engine needs that reach the C library's sinf, cosf
// or tanf inside GLM, rebuilt on the engine's float trigonometry so that their
// results are the same on every platform (see FloatMath.h). Use these instead
// of glm::angleAxis, glm::perspective, glm::rotate, glm::eulerAngles, glm::slerp
// and the quaternion-from-Euler constructor; plain vector and matrix algebra
// (dot, cross, normalize, inverse, mat3_cast, quat_cast) uses only + - * / sqrt
// and is fine as it is.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

/// The rotation by `radians` about `unitAxis` (right-handed), as glm::angleAxis.
glm::quat AngleAxis(float radians, const glm::vec3& unitAxis);

/// A right-handed perspective projection with clip depth in [-1, 1], as glm::perspective.
/// `verticalFieldOfView` in radians; near and far are positive distances.
glm::mat4 Perspective(float verticalFieldOfView, float aspect, float nearPlane, float farPlane);

} // namespace engine::math
