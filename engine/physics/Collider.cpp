#include "engine/physics/Collider.h"

#include "engine/object/GameObject.h"
#include "engine/data/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldState.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

Collider::~Collider() {
    if (record) record->world->Unregister(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    MarkShapeChanged();
}

void Collider::SetMaterial(std::shared_ptr<PhysicMaterial> value) {
    if (material == value) return;
    material = std::move(value);
    MarkShapeChanged();
}

void Collider::SetCenter(const glm::vec3& value) {
    if (!bullet::IsFinite(value)) {
        Log::Error(Describe(), ": the centre is not finite; ignored");
        return;
    }
    if (center == value) return;
    center = value;
    MarkShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (const auto& component : t->GetGameObject().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->IsActiveAndEnabled()) return body;
    return nullptr;
}

void Collider::MarkShapeChanged() {
    if (record) record->isDirty = true;
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) world->State().Register(*this);
}

void Collider::OnDisable() {
    if (record) record->world->Unregister(*this);
}

void Collider::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("isTrigger", isTrigger);
    v("material", material);
    v("center", center);
}

} // namespace engine
