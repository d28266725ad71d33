#include "engine/physics/bullet/CompoundShape.h"

#include <cstddef>
#include <new>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace engine::bullet {

namespace {

// The tree frees its nodes with btAlignedFree, so they are made as it makes them.
btDbvtNode* NewNode() { return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode(); }

} // namespace

void CompoundShape::BuildTree() {
    if (m_dynamicAabbTree) {
        m_dynamicAabbTree->~btDbvt();
        btAlignedFree(m_dynamicAabbTree);
    }
    m_dynamicAabbTree = new (btAlignedAlloc(sizeof(btDbvt), 16)) btDbvt();
    const int count = m_children.size();
    if (count == 0) return;

    std::vector<btDbvtNode*> level(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        btCompoundShapeChild& child = m_children[i];
        btVector3 low, high;
        child.m_childShape->getAabb(child.m_transform, low, high);
        btDbvtNode* leaf = NewNode();
        leaf->volume = btDbvtVolume::FromMM(low, high);
        leaf->parent = nullptr;
        leaf->data = reinterpret_cast<void*>(static_cast<std::size_t>(i)); // as Bullet stores the child index
        leaf->childs[1] = nullptr;                                         // marks a leaf
        child.m_node = leaf;
        level[static_cast<std::size_t>(i)] = leaf;
    }
    while (level.size() > 1) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
            btDbvtNode* a = level[i];
            btDbvtNode* b = level[i + 1];
            btDbvtNode* parent = NewNode();
            Merge(a->volume, b->volume, parent->volume);
            parent->parent = nullptr;
            parent->childs[0] = a;
            parent->childs[1] = b;
            a->parent = parent;
            b->parent = parent;
            level[kept++] = parent;
        }
        if (level.size() % 2) level[kept++] = level.back(); // the odd one joins one level up
        level.resize(kept);
    }
    m_dynamicAabbTree->m_root = level.front();
    m_dynamicAabbTree->m_leaves = count;
}

} // namespace engine::bullet
