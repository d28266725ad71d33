#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/data/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldState.h"

namespace engine {

bool Physics::Raycast(const Collider& collider, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit) {
    if (!bullet::IsFinite(origin) || !bullet::IsFinite(direction) || std::isnan(maxDistance)) {
        Log::Error("Physics::Raycast against ", collider.Describe(), ": the ray is not finite; no hit");
        return false;
    }
    float length = glm::length(direction);
    if (!(maxDistance > 0) || !(length > 0)) return false;
    if (!collider.IsInWorld()) return false;
    bullet::ColliderRecord* c = collider.record;
    c->world->Sync(false);
    c = collider.record;
    if (!c) return false;

    // The shapes that make the collider: its own object's, or its children in the
    // body's compound (one, or one per piece of a capsule chain).
    struct Part {
        const btCollisionShape* shape;
        btTransform pose;
    };
    const btCollisionObject* object = nullptr;
    std::vector<Part> parts;
    if (c->object) {
        object = c->object.get();
        parts.push_back({c->shape.get(), c->object->getWorldTransform()});
    } else if (c->owner && c->owner->body && c->childIndex >= 0) {
        const btCompoundShape& compound = *c->owner->compound;
        object = c->owner->body.get();
        for (int i = c->childIndex; i < c->childIndex + c->childCount && i < compound.getNumChildShapes(); ++i)
            parts.push_back({compound.getChildShape(i), c->owner->body->getWorldTransform() * compound.getChildTransform(i)});
    }
    if (parts.empty()) return false; // no shape (its parameters were refused)

    bool isHit = false;
    for (const Part& part : parts) {
        // No hit lies beyond the part's bounds: a ray that ends there keeps the
        // cast precise however long the caller asked for.
        btVector3 low, high;
        part.shape->getAabb(part.pose, low, high);
        btVector3 middle = (low + high) * 0.5f;
        float reach = (middle - bullet::ToBullet(origin)).length() + (high - low).length() * 0.5f + 1.0f;
        float distance = std::min(maxDistance, reach);
        btVector3 from = bullet::ToBullet(origin);
        btVector3 to = bullet::ToBullet(origin + direction / length * distance);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        result.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(object),
                                        part.shape, part.pose, result);
        if (!result.hasHit()) continue;
        float at = result.m_closestHitFraction * distance;
        if (isHit && at >= hit.distance) continue;
        isHit = true;
        hit.distance = at;
        hit.point = bullet::ToGlm(result.m_hitPointWorld);
        btVector3 normal = result.m_hitNormalWorld;
        hit.normal = normal.length2() > 0 ? bullet::ToGlm(normal.normalized()) : glm::vec3(0.0f);
    }
    if (!isHit) return false;
    hit.collider = Ref<Collider>(const_cast<Collider*>(&collider));
    return true;
}

} // namespace engine
