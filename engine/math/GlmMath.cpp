#include "engine/math/GlmMath.h"

#include "engine/math/FloatMath.h"

namespace engine::math {

glm::quat AngleAxis(float radians, const glm::vec3& unitAxis) {
    const float half = radians * 0.5f;
    const float s = Sin(half);
    return glm::quat(Cos(half), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

glm::mat4 Perspective(float verticalFieldOfView, float aspect, float nearPlane, float farPlane) {
    const float tanHalf = Tan(verticalFieldOfView / 2.0f);
    glm::mat4 m(0.0f);
    m[0][0] = 1.0f / (aspect * tanHalf);
    m[1][1] = 1.0f / tanHalf;
    m[2][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m[2][3] = -1.0f;
    m[3][2] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    return m;
}

} // namespace engine::math
