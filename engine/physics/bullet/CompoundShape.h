#pragma once
// CompoundShape: Bullet's compound shape with a bounding tree built in one pass.
//
// Bullet builds a compound's tree by inserting the children one at a time, each
// insertion walking down the tree so far; a body of hundreds of capsules spent
// most of its build there. BuildTree() instead pairs neighbouring children
// (children are added in collider order, and a body's colliders that follow one
// another lie next to one another, as along a drawn chain), then neighbouring
// pairs, up to the root: a balanced tree in linear time. The tree is an ordinary
// btDbvt, so later changes (updateChildTransform, removeChildShape) work on it
// as on Bullet's own.
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace engine::bullet {

class CompoundShape : public btCompoundShape {
public:
    explicit CompoundShape(int initialChildCapacity) : btCompoundShape(false, initialChildCapacity) {}

    /// Replaces any tree with one over the children at their current poses.
    void BuildTree();
};

} // namespace engine::bullet
