#pragma once
// RigidbodyVelocity: a body's linear and angular velocity, taken when a pause
// begins and given back when it ends (see Pausable).
#include <glm/glm.hpp>

namespace engine {
class Rigidbody;
}

class RigidbodyVelocity {
public:
    RigidbodyVelocity() = default;
    /// Copies the body's current velocity (m/s) and angular velocity (rad/s).
    explicit RigidbodyVelocity(const engine::Rigidbody& body);

    glm::vec3 velocity{0.0f};
    glm::vec3 angularVeloccity{0.0f};
};
