#include "engine/physics/bullet/Backend.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldState.h"

namespace engine::bullet {

void Register(PhysicsWorld& world, Collider& collider) { world.State().Register(collider); }
void Register(PhysicsWorld& world, Rigidbody& body) { world.State().Register(body); }
void Unregister(ColliderRecord& record) { record.world->Unregister(*record.component); }
void Unregister(BodyRecord& record) { record.world->Unregister(*record.component); }
void MarkShapeChanged(ColliderRecord& record) { record.isDirty = true; }
void MarkBodyChanged(BodyRecord& record) { record.isCompoundDirty = true; }

bool HasBody(const BodyRecord& record) { return record.body != nullptr; }

void ApplyDamping(BodyRecord& record) {
    if (record.body) record.world->ApplyDamping(record);
}

void ApplyGravity(BodyRecord& record) {
    if (!record.body) return;
    record.world->ApplyGravity(record);
    record.body->activate(true);
}

void ApplyFactors(BodyRecord& record) {
    if (record.body) record.world->ApplyFactors(record);
}

glm::vec3 LinearVelocity(const BodyRecord& record) {
    return record.body ? ToGlm(record.body->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 AngularVelocity(const BodyRecord& record) {
    return record.body ? ToGlm(record.body->getAngularVelocity()) : glm::vec3(0.0f);
}

void SetLinearVelocity(BodyRecord& record, const glm::vec3& value) {
    if (!record.body || record.isBuiltKinematic) return;
    record.body->setLinearVelocity(ToBullet(value) * record.body->getLinearFactor());
    record.body->activate(true);
}

void SetAngularVelocity(BodyRecord& record, const glm::vec3& value) {
    if (!record.body || record.isBuiltKinematic) return;
    record.body->setAngularVelocity(ToBullet(value) * record.body->getAngularFactor());
    record.body->activate(true);
}

void Sleep(BodyRecord& record) {
    if (!record.body || record.isBuiltKinematic) return;
    record.body->setLinearVelocity(btVector3(0, 0, 0));
    record.body->setAngularVelocity(btVector3(0, 0, 0));
    record.body->setActivationState(ISLAND_SLEEPING);
}

void WakeUp(BodyRecord& record) {
    if (record.body) record.body->activate(true);
}

bool IsSleeping(const BodyRecord& record) { return record.body && record.body->getActivationState() == ISLAND_SLEEPING; }

glm::vec3 CenterOfMass(const BodyRecord& record) {
    return record.body ? ToGlm(record.body->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

} // namespace engine::bullet
