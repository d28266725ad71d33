#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/data/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/Backend.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

using bullet::IsFinite;

namespace {
glm::vec3 Mask(const glm::vec3& v, bool x, bool y, bool z) { return {x ? 0.0f : v.x, y ? 0.0f : v.y, z ? 0.0f : v.z}; }
} // namespace

Rigidbody::~Rigidbody() {
    if (record) bullet::Unregister(*record);
}

bool Rigidbody::Accepts(const glm::vec3& v, const char* what) const {
    if (IsFinite(v)) return true;
    Log::Error(Describe(), ": ", what, " is not finite (", v.x, ", ", v.y, ", ", v.z, "); ignored");
    return false;
}

void Rigidbody::MarkChanged() {
    if (record) bullet::MarkBodyChanged(*record);
}

void Rigidbody::SetMass(float value) {
    if (!std::isfinite(value) || value <= 0) {
        Log::Error(Describe(), ": the mass must be finite and > 0; got ", value, "; ignored");
        return;
    }
    mass = value;
    MarkChanged();
}

void Rigidbody::SetDrag(float value) {
    if (!std::isfinite(value) || value < 0) {
        Log::Error(Describe(), ": the drag must be finite and >= 0; got ", value, "; ignored");
        return;
    }
    drag = value;
    if (record) bullet::ApplyDamping(*record);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    if (record) bullet::ApplyGravity(*record);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    MarkChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    velocity = Mask(velocity, HasConstraint(value, RigidbodyConstraints::FreezePositionX),
                    HasConstraint(value, RigidbodyConstraints::FreezePositionY),
                    HasConstraint(value, RigidbodyConstraints::FreezePositionZ));
    angularVelocity = Mask(angularVelocity, HasConstraint(value, RigidbodyConstraints::FreezeRotationX),
                           HasConstraint(value, RigidbodyConstraints::FreezeRotationY),
                           HasConstraint(value, RigidbodyConstraints::FreezeRotationZ));
    if (record) bullet::ApplyFactors(*record);
}

glm::vec3 Rigidbody::Velocity() const {
    if (record && bullet::HasBody(*record)) return bullet::LinearVelocity(*record);
    return velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
    if (!Accepts(value, "the velocity")) return;
    velocity = value;
    if (record) bullet::SetLinearVelocity(*record, value);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (record && bullet::HasBody(*record)) return bullet::AngularVelocity(*record);
    return angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
    if (!Accepts(value, "the angular velocity")) return;
    angularVelocity = value;
    if (record) bullet::SetAngularVelocity(*record, value);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (Accepts(position, "the MovePosition target")) pendingPosition = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!IsFinite(rotation) || glm::length(rotation) < 1e-6f) {
        Log::Error(Describe(), ": the MoveRotation target is not a finite, non-zero quaternion; ignored");
        return;
    }
    pendingRotation = glm::normalize(rotation);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Accepts(force, "the force")) return;
    switch (mode) {
    case ForceMode::Force: pendingForce += force; break;
    case ForceMode::Acceleration: pendingForce += force * mass; break;
    case ForceMode::Impulse: pendingImpulse += force; break;
    case ForceMode::VelocityChange: pendingImpulse += force * mass; break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Accepts(torque, "the torque")) return;
    switch (mode) {
    case ForceMode::Force: pendingTorque += torque; break;
    case ForceMode::Acceleration: pendingAngularAcceleration += torque; break;
    case ForceMode::Impulse: pendingAngularImpulse += torque; break;
    case ForceMode::VelocityChange: pendingAngularVelocityChange += torque; break;
    }
}

void Rigidbody::Sleep() {
    velocity = angularVelocity = glm::vec3(0.0f);
    if (record && bullet::HasBody(*record)) {
        bullet::Sleep(*record);
    } else {
        isSleepRequested = true;
    }
}

void Rigidbody::WakeUp() {
    isSleepRequested = false;
    if (record) bullet::WakeUp(*record);
}

bool Rigidbody::IsSleeping() const {
    if (record && bullet::HasBody(*record)) return bullet::IsSleeping(*record);
    return isSleepRequested;
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    if (record && bullet::HasBody(*record)) return bullet::CenterOfMass(*record);
    return GetTransform().Position();
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) bullet::Register(*world, *this);
}

void Rigidbody::OnDisable() {
    if (record) bullet::Unregister(*record);
}

void Rigidbody::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("mass", mass);
    v("drag", drag);
    v("angularDrag", angularDrag);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("constraints", constraints);
}

} // namespace engine
