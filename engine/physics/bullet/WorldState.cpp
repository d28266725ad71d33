#include "engine/physics/bullet/WorldState.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/object/Transform.h"
#include "engine/data/Log.h"
#include "engine/physics/CapsuleChainCollider.h"
#include "engine/physics/bullet/CompoundShape.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/Materials.h"
#include "engine/physics/bullet/Shapes.h"

namespace engine::bullet {

namespace {

// Sized from what our courses use: every shape on stages 1-60 peaks at 41 contact
// manifolds and 46 pair algorithms at once (stage 30 with the circle at 38 and 40;
// before consecutive capsules were merged, 69 and 74). The headroom keeps a long
// stroke in the pools; past them Bullet allocates from the heap. A manifold is
// 880 bytes, an algorithm slot 192.
constexpr int MANIFOLD_POOL_SIZE = 128;
constexpr int ALGORITHM_POOL_SIZE = 128;

std::uint64_t PairKey(int trigger, int other) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(trigger)) << 32) | static_cast<std::uint32_t>(other);
}
int PairTrigger(std::uint64_t key) { return static_cast<int>(key >> 32); }
int PairOther(std::uint64_t key) { return static_cast<int>(key & 0xffffffffu); }

/// Bullet damping keeps (1 - d)^dt of the velocity per step; drag keeps 1 - drag·dt.
float DragToDamping(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0.0f;
    float keep = 1.0f - drag * dt;
    if (keep <= 0) return 1.0f;
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

btVector3 Axes(bool x, bool y, bool z) { return btVector3(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f); }

btVector3 LinearFactor(RigidbodyConstraints c) {
    return Axes(HasConstraint(c, RigidbodyConstraints::FreezePositionX), HasConstraint(c, RigidbodyConstraints::FreezePositionY),
                HasConstraint(c, RigidbodyConstraints::FreezePositionZ));
}
btVector3 AngularFactor(RigidbodyConstraints c) {
    return Axes(HasConstraint(c, RigidbodyConstraints::FreezeRotationX), HasConstraint(c, RigidbodyConstraints::FreezeRotationY),
                HasConstraint(c, RigidbodyConstraints::FreezeRotationZ));
}

bool SamePose(const glm::vec3& p0, const glm::quat& r0, const glm::vec3& s0, const glm::vec3& p1, const glm::quat& r1,
              const glm::vec3& s1) {
    return p0 == p1 && r0.x == r1.x && r0.y == r1.y && r0.z == r1.z && r0.w == r1.w && s0 == s1;
}

/// World pose of a collider's own object: the centre through the object's Transform.
void OwnPose(const Collider& c, glm::vec3& position, glm::quat& rotation, glm::vec3& scale) {
    const Transform& t = c.GetTransform();
    position = t.TransformPoint(c.Center());
    rotation = t.Rotation();
    scale = t.LossyScale();
}

/// The owner's compound children that stand for `c` no longer map back to it.
void ForgetChildren(ColliderRecord& c) {
    if (c.childIndex < 0) return; // not in the compound
    auto& children = c.owner->children;
    for (int i = c.childIndex; i < c.childIndex + c.childCount && i < static_cast<int>(children.size()); ++i)
        children[static_cast<size_t>(i)] = nullptr;
}

} // namespace

void ChildPose(const Collider& collider, const Rigidbody& body, glm::vec3& position, glm::quat& rotation, glm::vec3& scale) {
    const Transform* bodyTransform = &body.GetTransform();
    glm::vec3 p = collider.Center();
    glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 s(1.0f);
    for (const Transform* t = &collider.GetTransform(); t && t != bodyTransform; t = t->Parent()) {
        p = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * p);
        r = t->LocalRotation() * r;
        s *= t->LocalScale();
    }
    glm::vec3 bodyScale = bodyTransform->LossyScale();
    position = bodyScale * p;
    rotation = r;
    scale = s * bodyScale;
}

// --- Life of the simulation -----------------------------------------------------

WorldState::WorldState(Runtime& runtime, const PhysicsWorld::Settings& settings) : runtime(&runtime), settings(settings) {
    InstallMaterialCallbacks();
    CreateSimulation();
}

WorldState::~WorldState() {
    for (auto& [serial, b] : bodies) SaveMotion(*b);
    DestroySimulation();
    // Components that outlive the world are detached: they unregister nothing.
    for (auto& [serial, c] : colliders) c->component->record = nullptr;
    for (auto& [serial, b] : bodies) b->component->record = nullptr;
    colliders.clear();
    bodies.clear();
}

void WorldState::CreateSimulation() {
    gDeactivationTime = settings.sleepTime;
    // The configuration only holds allocator pools (empty between simulations): it is
    // kept across rebuilds, which saves most of a rebuild's cost.
    if (!configuration) {
        // Bullet's default pools hold 4,096 contact manifolds and 4,096 pair algorithms
        // (about 4 MB). One body on a course touches a few dozen pieces at a time.
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = MANIFOLD_POOL_SIZE;
        info.m_defaultMaxCollisionAlgorithmPoolSize = ALGORITHM_POOL_SIZE;
        configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
    }
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    if (!capsuleBox) capsuleBox = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
    capsuleBox->Register(*dispatcher);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
    world->setGravity(ToBullet(settings.gravity));
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_numIterations = settings.solverIterations;
    info.m_splitImpulse = 1;
    // Bodies moved to a position every step (MovePosition) push into what they
    // touch by a step's worth each time; recover most of that penetration per step,
    // or a body pushed against a thin wall creeps through it.
    // Every penetration is corrected by the split impulse (no velocity is added to
    // push bodies apart), in full each step, so a body held against a wall rests
    // there instead of jittering along the push.
    info.m_erp2 = 1.0f;
    info.m_splitImpulsePenetrationThreshold = 0.0f;
    info.m_restitutionVelocityThreshold = settings.bounceThreshold;
    // Static objects only move when we move them (and then we update their bounds).
    world->setForceUpdateAllAabbs(false);
}

void WorldState::DestroySimulation() {
    // Take every object out before the world goes; the records keep their components.
    for (auto& [serial, c] : colliders) DropOwnObject(*c);
    for (auto& [serial, b] : bodies) {
        if (b->body && b->isInWorld) world->removeRigidBody(b->body.get());
        b->isInWorld = false;
        b->body.reset();
        b->compound.reset();
        b->emptyShape.reset();
        b->childShapes.clear();
        b->children.clear();
        b->isCompoundDirty = true;
    }
    for (auto& [serial, c] : colliders) {
        c->childIndex = -1;
        c->childCount = 0;
        c->needsResolve = true;
        c->isDirty = true;
    }
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
}

void WorldState::Rebuild() {
    isRebuildRequested = false;
    // Bodies that live on keep their motion; their pose is in their Transform.
    for (auto& [serial, b] : bodies) SaveMotion(*b);
    DestroySimulation();
    CreateSimulation();
}

void WorldState::SaveMotion(BodyRecord& b) {
    if (!b.body) return;
    Rigidbody& rb = *b.component;
    rb.velocity = ToGlm(b.body->getLinearVelocity());
    rb.angularVelocity = ToGlm(b.body->getAngularVelocity());
    rb.isSleepRequested = b.body->getActivationState() == ISLAND_SLEEPING;
}

// --- Registration -------------------------------------------------------------------

void WorldState::Register(Collider& collider) {
    if (collider.record) return;
    auto record = std::make_unique<ColliderRecord>();
    record->component = &collider;
    record->transform = &collider.GetTransform();
    record->world = this;
    record->serial = collider.GetInstanceID();
    collider.record = record.get();
    colliders[record->serial] = std::move(record);
    isListDirty = true;
}

void WorldState::Unregister(Collider& collider) {
    ColliderRecord* c = collider.record;
    if (!c || c->world != this) return;
    DropOwnObject(*c);
    if (c->owner && !c->isBuiltAsTrigger) {
        // The compound keeps the child shape (the body owns it) until it is rebuilt.
        ForgetChildren(*c);
        c->owner->isCompoundDirty = true;
    }
    // Its contacts end here: the other sides hear it now, while this collider still
    // exists (a destroyed one would be gone by the next step).
    std::vector<TriggerEvent> ended = EndedPairs(c->serial);
    PurgePairs(c->serial);
    collider.record = nullptr;
    colliders.erase(c->serial);
    isListDirty = true;
    Deliver(ended);
}

void WorldState::Register(Rigidbody& body) {
    if (body.record) return;
    auto record = std::make_unique<BodyRecord>();
    record->component = &body;
    record->transform = &body.GetTransform();
    record->world = this;
    record->serial = body.GetInstanceID();
    body.record = record.get();
    bodies[record->serial] = std::move(record);
    RefreshBodyOf(body.GetGameObject());
    isOwnersDirty = true;
    isListDirty = true;
}

void WorldState::Unregister(Rigidbody& body) {
    BodyRecord* b = body.record;
    if (!b || b->world != this) return;
    SaveMotion(*b);
    if (b->body && b->isInWorld) world->removeRigidBody(b->body.get());
    for (auto& [serial, c] : colliders) {
        if (c->owner != b) continue;
        // A trigger's object refers to the body (it ignores it): rebuild it.
        if (c->isBuiltAsTrigger) DropOwnObject(*c);
        c->owner = nullptr;
        c->childIndex = -1;
        c->childCount = 0;
        c->needsResolve = true;
        c->isDirty = true;
    }
    isOwnersDirty = true;
    body.record = nullptr;
    if (auto it = bodyOfObject.find(&body.GetGameObject()); it != bodyOfObject.end() && it->second == b) {
        bodyOfObject.erase(it);
        RefreshBodyOf(body.GetGameObject()); // another body on the same object takes over
    }
    bodies.erase(b->serial);
    isListDirty = true;
}

void WorldState::RefreshBodyOf(const GameObject& object) {
    // The first registered Rigidbody in the object's component order.
    for (const auto& component : object.Components())
        if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->record && rb->record->world == this) {
            bodyOfObject[&object] = rb->record;
            return;
        }
    bodyOfObject.erase(&object);
}

BodyRecord* WorldState::FindOwner(const Collider& collider) {
    // A lookup per ancestor: capsule chains resolve hundreds of colliders at once.
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        if (auto it = bodyOfObject.find(&t->GetGameObject()); it != bodyOfObject.end()) return it->second;
    return nullptr;
}

ColliderRecord* WorldState::FindRecord(int serial) const {
    auto it = colliders.find(serial);
    return it == colliders.end() ? nullptr : it->second.get();
}

// --- Sync: scene -> simulation ----------------------------------------------------------

void WorldState::RefreshLists() {
    colliderList.clear();
    bodyList.clear();
    for (auto& [serial, c] : colliders) colliderList.push_back(c.get());
    for (auto& [serial, b] : bodies) bodyList.push_back(b.get());
    isListDirty = false;
}

void WorldState::Sync(bool forStep) {
    if (isRebuildRequested) Rebuild();
    if (isListDirty) RefreshLists();
    if (isOwnersDirty) {
        for (ColliderRecord* c : colliderList) c->needsResolve = true;
        isOwnersDirty = false;
    }
    adds.clear();
    for (ColliderRecord* c : colliderList) SyncCollider(*c, adds);
    for (BodyRecord* b : bodyList) {
        if (b->isCompoundDirty || !b->body) BuildBody(*b, adds);
        if (b->body && b->transform->Version() != b->writtenVersion) PushTransform(*b);
    }
    // New objects join in creation order, whatever order their records were built in.
    std::sort(adds.begin(), adds.end(), [](const PendingAdd& a, const PendingAdd& b) { return a.serial < b.serial; });
    for (const PendingAdd& add : adds) {
        if (add.body) {
            BodyRecord& b = *add.body;
            int group = b.isBuiltKinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
            world->addRigidBody(b.body.get(), group, btBroadphaseProxy::AllFilter);
            b.isInWorld = true;
            ApplyGravity(b); // adding resets a body's gravity to the world's
            if (b.component->isSleepRequested && !b.isBuiltKinematic) {
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
                b.body->setActivationState(ISLAND_SLEEPING);
            }
            b.component->isSleepRequested = false;
        } else {
            ColliderRecord& c = *add.collider;
            if (c.owner) {
                if (c.owner->body) c.object->setIgnoreCollisionCheck(c.owner->body.get(), true);
                // Kinematic bodies' filter: pairs with statics, bodies and other triggers.
                world->addCollisionObject(c.object.get(), btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
            } else {
                world->addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter,
                                          btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            }
            c.isInWorld = true;
        }
    }
    adds.clear();
    if (forStep)
        for (BodyRecord* b : bodyList)
            if (b->body) ApplyPending(*b);
}

void WorldState::SyncCollider(ColliderRecord& c, std::vector<PendingAdd>& pending) {
    unsigned version = c.transform->Version();
    if (!c.needsResolve && !c.isDirty && version == c.seenVersion) return;
    if (version != c.seenVersion) c.isPoseRejected = false;
    BodyRecord* owner = c.needsResolve || version != c.seenVersion ? FindOwner(*c.component) : c.owner;
    bool trigger = c.component->IsTrigger();
    if (owner != c.owner || trigger != c.isBuiltAsTrigger) {
        if (c.owner && !c.isBuiltAsTrigger) {
            ForgetChildren(c);
            c.owner->isCompoundDirty = true;
        }
        DropOwnObject(c);
        c.owner = owner;
        c.isBuiltAsTrigger = trigger;
        c.childIndex = -1;
        c.childCount = 0;
        c.isDirty = true;
    }
    c.needsResolve = false;
    if (owner && !trigger) {
        if (c.isDirty || c.childIndex < 0) {
            owner->isCompoundDirty = true;
        } else if (!owner->isCompoundDirty) {
            glm::vec3 p, s;
            glm::quat r;
            ChildPose(*c.component, *owner->component, p, r, s);
            if (!SamePose(p, r, s, c.childPosition, c.childRotation, c.childScale)) owner->isCompoundDirty = true;
        }
    } else {
        SyncOwnObject(c, pending);
    }
    c.isDirty = false;
    c.seenVersion = version;
}

void WorldState::SyncOwnObject(ColliderRecord& c, std::vector<PendingAdd>& pending) {
    glm::vec3 position, scale;
    glm::quat rotation;
    OwnPose(*c.component, position, rotation, scale);
    if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(scale)) {
        if (!c.isPoseRejected)
            Log::Error(c.component->Describe(), ": its Transform is not finite; the collider keeps its last pose");
        c.isPoseRejected = true;
        return;
    }
    if (!c.object || c.isDirty || scale != c.builtScale) {
        BuiltShape built = MakeShape(*c.component, scale);
        if (!built.shape) {
            DropOwnObject(c);
            return;
        }
        c.material = c.component->Material();
        c.builtScale = scale;
        if (c.object) {
            // Swap the shape in place: drop the pairs' algorithms, which refer to the old one.
            if (c.isInWorld)
                world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(c.object->getBroadphaseHandle(),
                                                                                       dispatcher.get());
            c.object->setCollisionShape(built.shape.get());
            c.shape = std::move(built.shape);
        } else {
            c.shape = std::move(built.shape);
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            c.object->setUserPointer(&c);
            c.object->setUserIndex(KIND_COLLIDER);
            int flags = c.isBuiltAsTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
            if (c.owner) {
                c.object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
                c.object->setActivationState(DISABLE_DEACTIVATION);
            } else {
                c.object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
                // As Bullet does for static bodies: a sleeping static object keeps its bounds
                // until it is moved, and pairs only with awake bodies.
                c.object->setActivationState(ISLAND_SLEEPING);
            }
            pending.push_back({c.serial, &c, nullptr});
        }
    }
    btTransform pose = ToBullet(position, rotation);
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    if (c.isInWorld) world->updateSingleAabb(c.object.get());
}

void WorldState::DropOwnObject(ColliderRecord& c) {
    if (c.object && c.isInWorld) world->removeCollisionObject(c.object.get());
    c.isInWorld = false;
    c.object.reset();
    c.shape.reset();
}

// --- Bodies ---------------------------------------------------------------------------

namespace {
/// A body's compound children, in creation order, before they are put together.
struct BodyChildren {
    std::vector<ColliderRecord*> records; ///< one per compound child (a chain's pieces share theirs)
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<btTransform> poses; ///< in the object's frame
    std::vector<btScalar> volumes;
};
} // namespace

/// Every non-trigger collider of the body as compound children; a collider whose pose
/// is not finite is left out (and said so).
static BodyChildren CollectChildren(BodyRecord& b, Rigidbody& rb, std::map<int, std::unique_ptr<ColliderRecord>>& colliders) {
    BodyChildren out;
    std::vector<ColliderRecord*>& children = out.records;
    std::vector<std::unique_ptr<btCollisionShape>>& shapes = out.shapes;
    std::vector<btTransform>& poses = out.poses;
    std::vector<btScalar>& volumes = out.volumes;
    for (auto& [serial, c] : colliders) {
        if (c->owner != &b || c->isBuiltAsTrigger) continue;
        c->childIndex = -1;
        c->childCount = 0;
        glm::vec3 p, s;
        glm::quat r;
        ChildPose(*c->component, rb, p, r, s);
        if (!IsFinite(p) || !IsFinite(r) || !IsFinite(s)) {
            Log::Error(c->component->Describe(), ": its Transform is not finite; the collider is left out of its body");
            continue;
        }
        if (c->component->ShapeKind() == ColliderShape::CapsuleChain) {
            // One record, a compound child per piece (all of them map back to the record).
            auto pieces = MakeChainPieces(static_cast<const CapsuleChainCollider&>(*c->component), p, r, s);
            if (pieces.empty()) continue;
            c->childPosition = p;
            c->childRotation = r;
            c->childScale = s;
            c->material = c->component->Material();
            c->childIndex = static_cast<int>(children.size());
            c->childCount = static_cast<int>(pieces.size());
            for (BuiltPiece& piece : pieces) {
                children.push_back(c.get());
                volumes.push_back(std::max(piece.built.volume, 1e-9f));
                shapes.push_back(std::move(piece.built.shape));
                poses.push_back(ToBullet(piece.position, piece.rotation));
            }
            continue;
        }
        BuiltShape built = MakeShape(*c->component, s);
        if (!built.shape) continue;
        c->childPosition = p;
        c->childRotation = r;
        c->childScale = s;
        c->material = c->component->Material();
        c->childIndex = static_cast<int>(children.size());
        c->childCount = 1;
        children.push_back(c.get());
        shapes.push_back(std::move(built.shape));
        poses.push_back(ToBullet(p, r));
        volumes.push_back(std::max(built.volume, 1e-9f));
    }
    return out;
}

/// One compound, built once: the children go in at their poses in the object's frame,
/// the centre of mass is measured from them (uniform density: each child's share of
/// the mass follows its volume), the children are moved into the centre-of-mass frame
/// and only then is the bounding tree made, in one pass over the final poses
/// (neighbouring children paired, see CompoundShape).
static std::unique_ptr<CompoundShape> BuildCompound(const BodyChildren& parts, float mass, btTransform& principal,
                                                    btVector3& inertia) {
    principal = btTransform::getIdentity();
    inertia = btVector3(mass, mass, mass);
    auto built = std::make_unique<CompoundShape>(static_cast<int>(parts.records.size()));
    CompoundShape* compound = built.get();
    if (!parts.records.empty()) {
        btScalar total = 0;
        for (btScalar v : parts.volumes) total += v;
        std::vector<btScalar> masses(parts.volumes.size());
        for (size_t i = 0; i < parts.volumes.size(); ++i) masses[i] = parts.volumes[i] / total * mass;
        for (size_t i = 0; i < parts.shapes.size(); ++i) compound->addChildShape(parts.poses[i], parts.shapes[i].get());
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        btTransform inverse = principal.inverse();
        for (size_t i = 0; i < parts.shapes.size(); ++i)
            compound->updateChildTransform(static_cast<int>(i), inverse * parts.poses[i], false);
        compound->recalculateLocalAabb();
    }
    compound->BuildTree();
    return built;
}

void WorldState::BuildBody(BodyRecord& b, std::vector<PendingAdd>& pending) {
    Rigidbody& rb = *b.component;
    const Transform& t = rb.GetTransform();
    glm::vec3 objectPosition = t.Position();
    glm::quat objectRotation = t.Rotation();
    if (!IsFinite(objectPosition) || !IsFinite(objectRotation)) {
        if (!b.isPoseRejected) Log::Error(rb.Describe(), ": its Transform is not finite; the body is not simulated");
        b.isPoseRejected = true;
        b.writtenVersion = t.Version();
        return;
    }
    b.isPoseRejected = false;

    BodyChildren parts = CollectChildren(b, rb, colliders);
    bool kinematic = rb.isKinematic;
    float mass = rb.mass;
    btTransform principal;
    btVector3 inertia;
    std::unique_ptr<CompoundShape> built = BuildCompound(parts, mass, principal, inertia);
    std::vector<ColliderRecord*>& children = parts.records;
    b.material = children.empty() ? nullptr : children.front()->material;
    b.hasMixedMaterials = false;
    for (ColliderRecord* c : children) b.hasMixedMaterials |= c->material != b.material;

    btTransform objectPose = ToBullet(objectPosition, objectRotation);
    btTransform com = objectPose * principal;
    btCollisionShape* shape = built.get();
    std::unique_ptr<btEmptyShape> empty;
    if (children.empty()) {
        empty = std::make_unique<btEmptyShape>();
        shape = empty.get();
    }

    if (!b.body)
        CreateBody(b, shape, principal, com, kinematic ? 0.0f : mass, kinematic ? btVector3(0, 0, 0) : inertia, pending);
    else
        ReshapeBody(b, shape, principal, com, kinematic ? 0.0f : mass, kinematic ? btVector3(0, 0, 0) : inertia, pending);
    b.principalInverse = principal.inverse();
    b.lastWritten = b.body->getWorldTransform();
    b.writtenVersion = t.Version();
    // Keep the old shapes alive until the body no longer refers to them.
    std::unique_ptr<btCompoundShape> made = std::move(built);
    std::swap(b.compound, made);
    std::swap(b.emptyShape, empty);
    b.childShapes = std::move(parts.shapes);
    b.children = std::move(children);
    b.isCompoundDirty = false;
    if (b.hasMixedMaterials)
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

void WorldState::CreateBody(BodyRecord& b, btCollisionShape* shape, const btTransform& principal, const btTransform& com,
                            float mass, const btVector3& inertia, std::vector<PendingAdd>& pending) {
    Rigidbody& rb = *b.component;
    const bool kinematic = rb.isKinematic;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = com;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(KIND_BODY);
    b.principal = principal;
    b.isBuiltKinematic = kinematic;
    ConfigureBody(b);
    b.body->setLinearVelocity(ToBullet(rb.velocity) * b.body->getLinearFactor());
    b.body->setAngularVelocity(ToBullet(rb.angularVelocity) * b.body->getAngularFactor());
    pending.push_back({b.serial, nullptr, &b});
}

void WorldState::ReshapeBody(BodyRecord& b, btCollisionShape* shape, const btTransform& principal, const btTransform& com,
                             float mass, const btVector3& inertia, std::vector<PendingAdd>& pending) {
    const bool kinematic = b.component->isKinematic;
    btRigidBody& body = *b.body;
    if (b.isInWorld)
        world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), dispatcher.get());
    // Keep the motion of the object: the new centre moves with the old rigid motion.
    btVector3 oldCentre = body.getCenterOfMassPosition();
    btVector3 velocity = body.getLinearVelocity() + body.getAngularVelocity().cross(com.getOrigin() - oldCentre);
    bool typeChanged = kinematic != b.isBuiltKinematic;
    if (typeChanged && b.isInWorld) {
        world->removeRigidBody(&body);
        b.isInWorld = false;
    }
    body.setCollisionShape(shape);
    b.principal = principal;
    b.isBuiltKinematic = kinematic;
    body.setMassProps(mass, inertia);
    ConfigureBody(b); // after setMassProps, which marks a massless body static
    body.setCenterOfMassTransform(com);
    body.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : velocity * body.getLinearFactor());
    if (kinematic) body.setAngularVelocity(btVector3(0, 0, 0));
    body.activate(true);
    if (b.isInWorld)
        world->updateSingleAabb(&body);
    else
        pending.push_back({b.serial, nullptr, &b});
}

void WorldState::ConfigureBody(BodyRecord& b) {
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (b.isBuiltKinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    if (b.hasMixedMaterials) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body.setSleepingThresholds(settings.sleepLinearVelocity, settings.sleepAngularVelocity);
    ApplyDamping(b);
    ApplyFactors(b);
    ApplyGravity(b);
}

void WorldState::ApplyGravity(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (b.component->useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(settings.gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void WorldState::ApplyDamping(BodyRecord& b) {
    float dt = Time::FixedDeltaTime();
    b.body->setDamping(DragToDamping(b.component->drag, dt), DragToDamping(b.component->angularDrag, dt));
}

void WorldState::ApplyFactors(BodyRecord& b) {
    btRigidBody& body = *b.body;
    body.setLinearFactor(LinearFactor(b.component->constraints));
    body.setAngularFactor(AngularFactor(b.component->constraints));
    // A frozen axis also stops the motion already along it.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
}

void WorldState::PushTransform(BodyRecord& b) {
    const Transform& t = b.component->GetTransform();
    glm::vec3 position = t.Position();
    glm::quat rotation = t.Rotation();
    b.writtenVersion = t.Version();
    if (!IsFinite(position) || !IsFinite(rotation)) {
        Log::Error(b.component->Describe(), ": its Transform was set to a non-finite value; the body keeps its last pose");
        return;
    }
    btTransform com = ToBullet(position, rotation) * b.principal;
    btRigidBody& body = *b.body;
    if (b.isBuiltKinematic) {
        body.setWorldTransform(com);
        body.setInterpolationWorldTransform(com);
    } else {
        body.setCenterOfMassTransform(com); // velocities are kept
    }
    body.activate(true);
    if (b.isInWorld) world->updateSingleAabb(&body);
    b.lastWritten = body.getWorldTransform();
}

void WorldState::ApplyPending(BodyRecord& b) {
    Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (rb.pendingPosition || rb.pendingRotation) {
        btTransform object = body.getWorldTransform() * b.principalInverse;
        if (rb.pendingPosition) object.setOrigin(ToBullet(*rb.pendingPosition));
        if (rb.pendingRotation) object.setRotation(ToBullet(*rb.pendingRotation));
        btTransform com = object * b.principal;
        if (b.isBuiltKinematic)
            body.setWorldTransform(com); // Bullet derives the velocity that carries it there
        else
            body.setCenterOfMassTransform(com); // gravity, velocities and contacts still act in the step
        body.activate(true);
        // No bounds update: the body is awake, and the step updates the bounds of awake bodies first.
        rb.pendingPosition.reset();
        rb.pendingRotation.reset();
    }
    const glm::vec3 zero(0.0f);
    if (rb.pendingForce != zero || rb.pendingImpulse != zero || rb.pendingTorque != zero || rb.pendingAngularImpulse != zero ||
        rb.pendingAngularAcceleration != zero || rb.pendingAngularVelocityChange != zero) {
        if (!b.isBuiltKinematic) {
            body.applyCentralForce(ToBullet(rb.pendingForce));
            body.applyCentralImpulse(ToBullet(rb.pendingImpulse));
            btVector3 torque = ToBullet(rb.pendingTorque);
            if (rb.pendingAngularAcceleration != zero) {
                btMatrix3x3 inverseInertia = body.getInvInertiaTensorWorld();
                if (inverseInertia.determinant() != 0)
                    torque += inverseInertia.inverse() * ToBullet(rb.pendingAngularAcceleration);
            }
            body.applyTorque(torque);
            body.applyTorqueImpulse(ToBullet(rb.pendingAngularImpulse));
            body.setAngularVelocity(body.getAngularVelocity() +
                                    ToBullet(rb.pendingAngularVelocityChange) * body.getAngularFactor());
            body.activate(true);
        }
        rb.pendingForce = rb.pendingImpulse = rb.pendingTorque = zero;
        rb.pendingAngularImpulse = rb.pendingAngularAcceleration = rb.pendingAngularVelocityChange = zero;
    }
}

// --- Step ---------------------------------------------------------------------------------

void WorldState::Step(float seconds) {
    if (isStepping || !(seconds > 0) || !std::isfinite(seconds)) return;
    isStepping = true;
    Sync(true);
    auto started = std::chrono::steady_clock::now();
    world->stepSimulation(seconds, 0, seconds);
    simulationSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ++stepCount;
    WriteBack();
    ScanTriggers();
    isStepping = false;
    DeliverEvents();
}

void WorldState::WriteBack() {
    for (BodyRecord* b : bodyList) {
        if (!b->body) continue;
        const btTransform& com = b->body->getWorldTransform();
        if (com == b->lastWritten) continue; // asleep, or a kinematic body left alone
        btTransform object = com * b->principalInverse;
        glm::vec3 position = ToGlm(object.getOrigin());
        glm::quat rotation = ToGlm(object.getRotation());
        if (!IsFinite(position) || !IsFinite(rotation)) {
            if (!b->isPoseRejected) Log::Error(b->component->Describe(), ": the simulation gave a non-finite pose; not applied");
            b->isPoseRejected = true;
            continue;
        }
        // The write moves the children too; colliders that were in sync stay so.
        for (ColliderRecord* c : b->children)
            if (c) c->isCleanBeforeWrite = c->transform->Version() == c->seenVersion;
        b->transform->SetPositionAndRotation(position, rotation);
        for (ColliderRecord* c : b->children)
            if (c && c->isCleanBeforeWrite) c->seenVersion = c->transform->Version();
        b->writtenVersion = b->transform->Version();
        b->lastWritten = com;
    }
}

// --- Triggers ---------------------------------------------------------------------------

ColliderRecord* WorldState::ResolveCollider(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == KIND_COLLIDER) return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() == KIND_BODY) {
        auto* b = static_cast<BodyRecord*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
    }
    return nullptr;
}

void WorldState::ScanTriggers() {
    scratchPairs.clear();
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        bool triggerA = !a->hasContactResponse();
        bool triggerB = !b->hasContactResponse();
        if (triggerA == triggerB) continue; // no trigger, or two triggers
        const btCollisionObject* trigger = triggerA ? a : b;
        const btCollisionObject* other = triggerA ? b : a;
        auto* t = trigger->getUserIndex() == KIND_COLLIDER ? static_cast<ColliderRecord*>(trigger->getUserPointer()) : nullptr;
        if (!t) continue;
        bool compound = other->getUserIndex() == KIND_BODY;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() > 0) continue;
            // For a body, the point's index on its side is the compound child.
            ColliderRecord* o = ResolveCollider(other, triggerA ? point.m_index1 : point.m_index0);
            if (o) scratchPairs.push_back(PairKey(t->serial, o->serial));
            if (!compound) break;
        }
    }
    std::sort(scratchPairs.begin(), scratchPairs.end());
    scratchPairs.erase(std::unique(scratchPairs.begin(), scratchPairs.end()), scratchPairs.end());
    // Exits first: a body that moves from one trigger into the next leaves before it enters.
    for (std::uint64_t key : touching) {
        if (std::binary_search(scratchPairs.begin(), scratchPairs.end(), key)) continue;
        ColliderRecord* t = FindRecord(PairTrigger(key));
        ColliderRecord* o = FindRecord(PairOther(key));
        if (t && o) events.push_back({Ref<Collider>(t->component), Ref<Collider>(o->component), true});
    }
    for (std::uint64_t key : scratchPairs) {
        if (std::binary_search(touching.begin(), touching.end(), key)) continue;
        ColliderRecord* t = FindRecord(PairTrigger(key));
        ColliderRecord* o = FindRecord(PairOther(key));
        if (t && o) events.push_back({Ref<Collider>(t->component), Ref<Collider>(o->component)});
    }
    touching.swap(scratchPairs);
}

std::vector<TriggerEvent> WorldState::EndedPairs(int serial) const {
    std::vector<TriggerEvent> ended;
    for (std::uint64_t key : touching) {
        if (PairTrigger(key) != serial && PairOther(key) != serial) continue;
        ColliderRecord* t = FindRecord(PairTrigger(key));
        ColliderRecord* o = FindRecord(PairOther(key));
        if (t && o) ended.push_back({Ref<Collider>(t->component), Ref<Collider>(o->component), true});
    }
    return ended;
}

void WorldState::PurgePairs(int serial) {
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [serial](std::uint64_t k) { return PairTrigger(k) == serial || PairOther(k) == serial; }),
                   touching.end());
}

namespace {

/// OnTriggerEnter (or Exit) with `argument` on the behaviours of `side`'s object and
/// of its body's object.
void Notify(Collider& side, const Ref<Collider>& argument, bool isExit) {
    std::vector<Ref<Behaviour>> listeners;
    auto collect = [&](const GameObject& o) {
        for (const auto& component : o.Components())
            if (auto* b = dynamic_cast<Behaviour*>(component.get()))
                if (!dynamic_cast<Collider*>(b) && !dynamic_cast<Rigidbody*>(b)) listeners.emplace_back(b);
    };
    collect(side.GetGameObject());
    if (Rigidbody* body = side.AttachedRigidbody(); body && &body->GetGameObject() != &side.GetGameObject())
        collect(body->GetGameObject());
    for (const Ref<Behaviour>& listener : listeners) {
        // Earlier listeners may have destroyed or disabled anything: check before each call.
        Collider* other = argument.Get();
        // An entering collider must still be there; a leaving one may have just left the world.
        if (!other || (!isExit && !other->IsInWorld())) return;
        Behaviour* b = listener.Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (isExit)
            LifecycleCalls::TriggerExit(*b, *other);
        else
            LifecycleCalls::TriggerEnter(*b, *other);
    }
}

} // namespace

void WorldState::DeliverEvents() {
    std::vector<TriggerEvent> due;
    due.swap(events);
    Deliver(due);
}

void WorldState::Deliver(const std::vector<TriggerEvent>& due) {
    for (const TriggerEvent& e : due) {
        Collider* trigger = e.trigger.Get();
        Collider* other = e.other.Get();
        // An exit is heard by the sides that still exist, in the world or just out of it.
        auto present = [&](const Collider* c) { return c && (e.isExit || c->IsInWorld()); };
        if (!present(trigger) || !present(other)) continue;
        Notify(*other, e.trigger, e.isExit); // the entering (leaving) side hears the trigger
        trigger = e.trigger.Get();
        if (!present(trigger)) continue;
        Notify(*trigger, e.other, e.isExit); // the trigger hears what entered (left)
    }
}

} // namespace engine::bullet
