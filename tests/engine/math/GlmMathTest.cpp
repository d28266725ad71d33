// The engine's replacements for GLM's trigonometric helpers build the same
// rotations and projections as GLM does (to float rounding).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/GlmMath.h"

namespace {

TEST(GlmMath, AngleAxisMatchesGlmForEveryAxisAndAQuarterTurnGrid) {
    const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, glm::normalize(glm::vec3(1, -2, 0.5f))};
    for (const glm::vec3& axis : axes)
        for (int i = -16; i <= 16; ++i) {
            const float angle = 0.3926991f * static_cast<float>(i); // eighths of a half turn, both signs
            const glm::quat ours = engine::math::AngleAxis(angle, axis), theirs = glm::angleAxis(angle, axis);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(ours[k], theirs[k], 1e-6f) << "angle " << angle << " component " << k;
            // A rotation by the angle really turns a perpendicular vector by that angle.
            const glm::vec3 perpendicular = glm::normalize(glm::cross(axis, glm::vec3(0.3f, 0.9f, -0.2f)));
            EXPECT_NEAR(glm::dot(ours * perpendicular, perpendicular), std::cos(angle), 1e-5f);
        }
}

TEST(GlmMath, PerspectiveMatchesGlm) {
    const struct {
        float fov, aspect, nearPlane, farPlane;
    } cases[] = {{1.0471976f, 0.5625f, 0.3f, 1000.0f}, {0.2f, 2.0f, 0.01f, 10.0f}, {2.5f, 1.0f, 1.0f, 2.0f}};
    for (const auto& c : cases) {
        const glm::mat4 ours = engine::math::Perspective(c.fov, c.aspect, c.nearPlane, c.farPlane);
        const glm::mat4 theirs = glm::perspective(c.fov, c.aspect, c.nearPlane, c.farPlane);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(ours[col][row], theirs[col][row], 1e-5f * (1.0f + std::abs(theirs[col][row])))
                    << "fov " << c.fov << " [" << col << "][" << row << "]";
    }
}

} // namespace
