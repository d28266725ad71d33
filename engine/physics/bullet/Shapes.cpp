#include "engine/physics/bullet/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/data/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleChainCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/bullet/Convert.h"

namespace engine::bullet {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float BOX_MARGIN = 0.04f;
// Bullet puts a hull's margin outside its faces; keep it small so that surfaces
// are where the points say.
constexpr float HULL_MARGIN = 0.01f;

BuiltShape Fail(const Collider& c, const char* why) {
    Log::Error(c.Describe(), ": ", why, "; the collider has no shape");
    return {};
}

BuiltShape MakeBox(const BoxCollider& box, const glm::vec3& scale) {
    glm::vec3 half = box.Size() * scale * 0.5f;
    if (!IsFinite(half) || half.x <= 0 || half.y <= 0 || half.z <= 0) return Fail(box, "the box size must be finite and > 0");
    auto shape = std::make_unique<btBoxShape>(ToBullet(half));
    // The margin lies inside the box; thin boxes need a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    if (smallest < 2 * BOX_MARGIN) shape->setMargin(smallest * 0.5f);
    return {std::move(shape), 8 * half.x * half.y * half.z};
}

BuiltShape MakeSphere(const SphereCollider& sphere, const glm::vec3& scale) {
    float r = sphere.Radius() * std::max({scale.x, scale.y, scale.z});
    if (!IsFinite(r) || r <= 0) return Fail(sphere, "the sphere radius must be finite and > 0");
    return {std::make_unique<btSphereShape>(r), 4.0f / 3.0f * PI * r * r * r};
}

/// A capsule along `axis` of radius `r` and `height` end to end (caps included), both already scaled.
BuiltShape CapsuleShape(int axis, float r, float height) {
    // Bullet's capsule height is the cylinder between the caps.
    float cylinder = std::max(0.0f, height - 2 * r);
    std::unique_ptr<btCollisionShape> shape;
    if (axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1)
        shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
        shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return {std::move(shape), PI * r * r * cylinder + 4.0f / 3.0f * PI * r * r * r};
}

bool IsCapsuleSize(float r, float height) { return IsFinite(r) && IsFinite(height) && r > 0 && height >= 0; }

BuiltShape MakeCapsule(const CapsuleCollider& capsule, const glm::vec3& scale) {
    int axis = capsule.Direction();
    if (axis < 0 || axis > 2) return Fail(capsule, "the capsule direction must be 0, 1 or 2");
    float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = capsule.Radius() * radial;
    float height = capsule.Height() * scale[axis];
    if (!IsCapsuleSize(r, height)) return Fail(capsule, "the capsule radius must be finite and > 0, its height finite and >= 0");
    return CapsuleShape(axis, r, height);
}

/// True when the points span a volume (not all on one plane).
bool SpansVolume(const std::vector<btVector3>& p) {
    const float eps = 1e-6f;
    size_t i1 = 0, i2 = 0;
    for (size_t i = 1; i < p.size(); ++i)
        if ((p[i] - p[0]).length2() > eps * eps) {
            i1 = i;
            break;
        }
    if (!i1) return false;
    btVector3 normal(0, 0, 0);
    for (size_t i = i1 + 1; i < p.size(); ++i) {
        normal = (p[i1] - p[0]).cross(p[i] - p[0]);
        if (normal.length2() > eps * eps) {
            i2 = i;
            break;
        }
    }
    if (!i2) return false;
    normal.normalize();
    for (const btVector3& q : p)
        if (std::abs(normal.dot(q - p[0])) > eps) return true;
    return false;
}

BuiltShape MakeHull(const MeshCollider& mesh, const glm::vec3& scale) {
    std::vector<btVector3> points;
    points.reserve(mesh.Vertices().size());
    glm::vec3 low(INFINITY), high(-INFINITY);
    for (const glm::vec3& v : mesh.Vertices()) {
        glm::vec3 s = v * scale;
        if (!IsFinite(s)) return Fail(mesh, "a mesh vertex is not finite");
        points.push_back(ToBullet(s));
        low = glm::min(low, s);
        high = glm::max(high, s);
    }
    if (points.size() < 4 || !SpansVolume(points))
        return Fail(mesh, "a convex mesh needs at least four points that span a volume");
    auto hull = std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()), sizeof(btVector3));
    hull->optimizeConvexHull();
    hull->initializePolyhedralFeatures();
    hull->setMargin(HULL_MARGIN);
    glm::vec3 extent = high - low;
    // The bounding box's volume: close enough to share a body's mass between its colliders.
    return {std::move(hull), extent.x * extent.y * extent.z};
}

} // namespace

BuiltShape MakeShape(const Collider& collider, const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    if (!IsFinite(s)) return Fail(collider, "its object's scale is not finite");
    switch (collider.ShapeKind()) {
    case ColliderShape::Box: return MakeBox(static_cast<const BoxCollider&>(collider), s);
    case ColliderShape::Sphere: return MakeSphere(static_cast<const SphereCollider&>(collider), s);
    case ColliderShape::Capsule: return MakeCapsule(static_cast<const CapsuleCollider&>(collider), s);
    case ColliderShape::ConvexMesh: return MakeHull(static_cast<const MeshCollider&>(collider), s);
    case ColliderShape::CapsuleChain:
        return Fail(collider, "a capsule chain is only a shape as part of a rigid body, and not as a trigger");
    case ColliderShape::Other: break;
    }
    return Fail(collider, "unknown collider type");
}

std::vector<BuiltPiece> MakeChainPieces(const CapsuleChainCollider& chain, const glm::vec3& position, const glm::quat& rotation,
                                        const glm::vec3& scale) {
    std::vector<BuiltPiece> built;
    glm::vec3 s = glm::abs(scale);
    if (!IsFinite(s)) {
        Fail(chain, "its object's scale is not finite");
        return built;
    }
    // As a CapsuleCollider along z on a child object at the piece's place.
    float r = chain.Radius() * std::max(s.x, s.y);
    built.reserve(chain.Pieces().size());
    for (const CapsulePiece& piece : chain.Pieces()) {
        float height = piece.height * s.z;
        if (!IsCapsuleSize(r, height)) {
            Fail(chain, "the radius must be finite and > 0, every piece's height finite and >= 0");
            return {};
        }
        built.push_back({CapsuleShape(2, r, height), position + rotation * (s * piece.center), rotation * piece.rotation});
    }
    return built;
}

} // namespace engine::bullet
