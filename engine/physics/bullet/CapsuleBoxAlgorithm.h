#pragma once
// Contacts between a capsule and a box, solved in closed form.
//
// A stroke body is a compound of capsules resting on box-shaped track pieces, so
// nearly every contact of a run is capsule against box; Bullet's generic path
// (GJK with EPA) spends most of a step on them. The closest points between the
// capsule's segment and the box's inner box (the box less its margin, as Bullet
// sees it) are found exactly here, and the contact is reported as the generic
// path reports it: one point a call, surfaces at the shapes' margins, kept in a
// persistent manifold. Only a segment that reaches the inner box (a penetration
// deeper than the capsule's radius) goes to GJK and EPA.
//
// Internal to engine/physics.
#include "engine/physics/SegmentBoxClosest.h"
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

namespace engine::bullet {

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, btConvexPenetrationDepthSolver& penetration);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
        return 1; // no swept test: steps stay below the thinnest radius
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold && ownsManifold) manifolds.push_back(manifold);
    }

    /// Makes the algorithm for a pair; it must outlive the dispatchers it is registered with.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        /// Has `dispatcher` use this function for capsule-box pairs, in both orders.
        void Register(btCollisionDispatcher& dispatcher);

        btGjkEpaPenetrationDepthSolver penetration; // for deep contacts; holds no state between calls
    };

private:
    btConvexPenetrationDepthSolver* penetration;
    btPersistentManifold* manifold = nullptr;
    bool ownsManifold = false;
};

/// The parameter t in [0, 1] of the point of segment a + t·(b − a) closest to the
/// box [−half, half] (both in the box's frame), and its squared distance
/// (engine/physics/SegmentBoxClosest.h for Bullet's vectors).
using SegmentBoxClosest = engine::SegmentBoxClosest<btScalar>;
SegmentBoxClosest ClosestOnSegmentToBox(const btVector3& a, const btVector3& b, const btVector3& half);

} // namespace engine::bullet
