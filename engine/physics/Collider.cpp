#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/data/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Backend.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

Collider::~Collider() {
    if (record) bullet::Unregister(*record);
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

void Collider::SetFiniteShapeValue(float& field, float value, const char* name) {
    if (!std::isfinite(value)) {
        Log::Error(Describe(), ": the ", name, " is not finite; ignored");
        return;
    }
    field = value;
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
    if (record) bullet::MarkShapeChanged(*record);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) bullet::Register(*world, *this);
}

void Collider::OnDisable() {
    if (record) bullet::Unregister(*record);
}

void Collider::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("isTrigger", isTrigger);
    v("material", material);
    v("center", center);
}

} // namespace engine
