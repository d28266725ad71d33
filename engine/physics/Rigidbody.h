#pragma once
// Rigidbody: makes an object and its colliders (on it and on its descendants)
// one simulated body.
//
//   auto& body = scene.CreateGameObject("Body");
//   auto* rb = body.AddComponent<Rigidbody>();
//   rb->SetMass(2.0f);
//   rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
//                      RigidbodyConstraints::FreezeRotationY);
//   ... add CapsuleColliders to body or its children ...
//   // each FixedUpdate:
//   rb->MovePosition(body.GetTransform().Position() + glm::vec3(speed * Time::DeltaTime(), 0, 0));
//
// After every physics step the object's Transform is written from the
// simulation: its position stays the object's origin (the centre of mass is
// computed from the colliders and kept internally). Changing the Transform from
// game code between steps teleports the body (velocities kept). Values are SI:
// kg, m/s, rad/s, N. Non-finite arguments are refused with an error naming the
// object and change nothing.
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Behaviour.h"

namespace engine {

namespace bullet {
struct BodyRecord;
struct WorldState;
} // namespace bullet

/// Axes along / around which the body does not move (world axes).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class ForceMode {
    Force,          ///< N, over the next step
    Acceleration,   ///< m/s², over the next step, whatever the mass
    Impulse,        ///< N·s, at once (applied at the start of the next step)
    VelocityChange, ///< m/s, at once, whatever the mass
};

class Rigidbody final : public Behaviour {
public:
    ~Rigidbody() override;

    /// kg, > 0.
    float Mass() const { return mass; }
    void SetMass(float value);
    /// Linear drag (1/s): the velocity loses drag·dt of itself each step.
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    /// Kinematic: moved only by MovePosition/MoveRotation and its Transform; pushes
    /// dynamic bodies, is not pushed.
    void SetIsKinematic(bool value);
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);

    /// The velocity of the centre of mass (m/s).
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& value);
    /// rad/s, world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& value);

    /// Moves the object's origin to `position` within the next step; gravity,
    /// velocities and contacts still act during that step. The last call before
    /// the step wins.
    void MovePosition(const glm::vec3& position);
    /// Turns the object to `rotation` within the next step (like MovePosition).
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Torque about the centre of mass, world axes.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    /// Puts the body to sleep (velocities zeroed) until something wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// The centre of mass in world space (computed from the colliders).
    glm::vec3 WorldCenterOfMass() const;

    /// True while the body is part of a physics world.
    bool IsInWorld() const { return record != nullptr; }

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct bullet::WorldState;
    bool Accepts(const glm::vec3& v, const char* what) const;
    void MarkChanged();

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // Kept here while there is no simulated body (before the first step, or
    // across a world rebuild), and requests that wait for the next step.
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    bool isSleepRequested = false;
    std::optional<glm::vec3> pendingPosition;
    std::optional<glm::quat> pendingRotation;
    glm::vec3 pendingForce{0.0f};          // N
    glm::vec3 pendingImpulse{0.0f};        // N·s
    glm::vec3 pendingTorque{0.0f};         // N·m
    glm::vec3 pendingAngularImpulse{0.0f}; // N·m·s
    glm::vec3 pendingAngularAcceleration{0.0f};
    glm::vec3 pendingAngularVelocityChange{0.0f};

    bullet::BodyRecord* record = nullptr; // owned by the world while registered
};

} // namespace engine
