#include "engine/physics/bullet/Materials.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/bullet/WorldState.h"

namespace engine::bullet {

namespace {

/// The material of `object`; `childIndex` picks a compound child when >= 0.
const PhysicMaterial& MaterialOf(const btCollisionObject* object, int childIndex) {
    const PhysicMaterial* found = nullptr;
    if (object->getUserIndex() == KIND_COLLIDER) {
        found = static_cast<const ColliderRecord*>(object->getUserPointer())->material.get();
    } else if (object->getUserIndex() == KIND_BODY) {
        auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size()) && body->children[childIndex])
            found = body->children[childIndex]->material.get();
        else
            found = body->material.get();
    }
    return found ? *found : PhysicMaterial::Default();
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicMaterial& ma = MaterialOf(a, -1);
    const PhysicMaterial& mb = MaterialOf(b, -1);
    return PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine);
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const PhysicMaterial& ma = MaterialOf(a, -1);
    const PhysicMaterial& mb = MaterialOf(b, -1);
    return PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
}

// Called for contacts of objects flagged CF_CUSTOM_MATERIAL_CALLBACK (bodies with mixed materials).
bool PerChildMaterial(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                      const btCollisionObjectWrapper* wrap1, int, int index1) {
    const PhysicMaterial& m0 = MaterialOf(wrap0->getCollisionObject(), index0);
    const PhysicMaterial& m1 = MaterialOf(wrap1->getCollisionObject(), index1);
    point.m_combinedFriction =
        PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction, m1.frictionCombine);
    point.m_combinedRestitution = PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

} // namespace

void InstallMaterialCallbacks() {
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    gContactAddedCallback = &PerChildMaterial;
}

} // namespace engine::bullet
