#pragma once
// What the physics components at the root of engine/physics ask of the Bullet
// backend, in the engine's own terms: records are opaque here and values are GLM,
// so no Bullet type (and no Bullet header) reaches the components' files.
//
// Body functions act on the simulated body of a registered Rigidbody; while the
// backend has built none yet (HasBody false) they change nothing, and the
// component keeps the values for when it is built.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Collider;
class PhysicsWorld;
class Rigidbody;
namespace bullet {

struct BodyRecord;
struct ColliderRecord;

void Register(PhysicsWorld& world, Collider& collider);
void Register(PhysicsWorld& world, Rigidbody& body);
void Unregister(ColliderRecord& record);
void Unregister(BodyRecord& record);
/// The shape, material or role changed: rebuilt before the next step.
void MarkShapeChanged(ColliderRecord& record);
/// Mass, kinematic state or colliders changed: the body is rebuilt before the next step.
void MarkBodyChanged(BodyRecord& record);

bool HasBody(const BodyRecord& record);
void ApplyDamping(BodyRecord& record);
/// Takes the component's gravity setting and wakes the body.
void ApplyGravity(BodyRecord& record);
void ApplyFactors(BodyRecord& record);
glm::vec3 LinearVelocity(const BodyRecord& record);
glm::vec3 AngularVelocity(const BodyRecord& record);
/// Kinematic bodies keep their velocities; others take `value` within their constraints and wake.
void SetLinearVelocity(BodyRecord& record, const glm::vec3& value);
void SetAngularVelocity(BodyRecord& record, const glm::vec3& value);
/// Stops a dynamic body and puts it to sleep (a kinematic one is left as it is).
void Sleep(BodyRecord& record);
void WakeUp(BodyRecord& record);
bool IsSleeping(const BodyRecord& record);
glm::vec3 CenterOfMass(const BodyRecord& record);

inline bool IsFinite(float f) { return std::isfinite(f); }
inline bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace bullet
} // namespace engine
