#include "engine/physics/bullet/CapsuleBoxAlgorithm.h"

#include <algorithm>
#include <new>

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace engine::bullet {

namespace {

/// Below this distance between the segment and the inner box the direction
/// between them means nothing: the deep path decides.
constexpr btScalar DEEP_DISTANCE = btScalar(1e-4);

} // namespace

SegmentBoxClosest ClosestOnSegmentToBox(const btVector3& a, const btVector3& b, const btVector3& half) {
    return engine::ClosestOnSegmentToBox<btScalar>(a, b, half);
}

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, btConvexPenetrationDepthSolver& penetration)
    : btActivatingCollisionAlgorithm(info, body0, body1), penetration(&penetration) {}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (ownsManifold && manifold) m_dispatcher->releaseManifold(manifold);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
    if (!manifold) {
        manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownsManifold = true;
    }
    result->setPersistentManifold(manifold);

    bool isCapsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capsuleWrap = isCapsuleFirst ? body0 : body1;
    const btCollisionObjectWrapper* boxWrap = isCapsuleFirst ? body1 : body0;
    auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());

    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    // The capsule's segment in the box's frame.
    btTransform toBox = boxPose.inverseTimes(capsulePose);
    btVector3 a = toBox(-axis);
    btVector3 b = toBox(axis);
    const btVector3& half = box->getHalfExtentsWithoutMargin();
    SegmentBoxClosest closest = ClosestOnSegmentToBox(a, b, half);

    btScalar capsuleMargin = capsule->getMargin();
    btScalar boxMargin = box->getMargin();
    btScalar threshold = manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    if (closest.distanceSquared > DEEP_DISTANCE * DEEP_DISTANCE) {
        btScalar distance = btSqrt(closest.distanceSquared);
        btScalar separation = distance - capsuleMargin - boxMargin;
        if (separation < threshold) {
            btVector3 onSegment = a + (b - a) * closest.t;
            btVector3 onBox(std::clamp(onSegment.x(), -half.x(), half.x()), std::clamp(onSegment.y(), -half.y(), half.y()),
                            std::clamp(onSegment.z(), -half.z(), half.z()));
            btVector3 normal = boxPose.getBasis() * ((onSegment - onBox) / distance); // box to capsule
            if (isCapsuleFirst)
                result->addContactPoint(normal, boxPose(onBox) + normal * boxMargin, separation);
            else
                result->addContactPoint(-normal, boxPose(onSegment) - normal * capsuleMargin, separation);
        }
    } else {
        // Deep: the generic path, as Bullet's convex pair algorithm runs it.
        const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
        const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
        btVoronoiSimplexSolver simplex;
        btGjkPairDetector detector(shape0, shape1, &simplex, penetration);
        btGjkPairDetector::ClosestPointInput input;
        btScalar reach = capsuleMargin + boxMargin + threshold;
        input.m_maximumDistanceSquared = reach * reach;
        input.m_transformA = body0->getWorldTransform();
        input.m_transformB = body1->getWorldTransform();
        detector.getClosestPoints(input, *result, dispatchInfo.m_debugDraw);
    }
    if (ownsManifold) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                                const btCollisionObjectWrapper* body0,
                                                                                const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(info, body0, body1, penetration);
}

void CapsuleBoxAlgorithm::CreateFunc::Register(btCollisionDispatcher& dispatcher) {
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, this);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, this);
}

} // namespace engine::bullet
