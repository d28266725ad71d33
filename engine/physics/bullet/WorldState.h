#pragma once
// The simulation side of PhysicsWorld: one record per registered collider and
// body, and the Bullet objects built from them. Internal to engine/physics.
//
// Records are keyed by their component's instance id, which grows with creation:
// iterating the maps visits them in creation order, and that is the order in
// which new simulation objects are added (the basis of reproducible runs).
//
// Roles of a collider: static (no body above it: its own static object), body
// child (part of its body's compound shape), or trigger (its own object with no
// contact response; a trigger under a body follows its Transform).
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/CapsuleBoxAlgorithm.h"

namespace engine {
class GameObject;
class Runtime;
class Transform;
namespace bullet {

/// btCollisionObject::getUserIndex() of our objects; the user pointer is the record.
enum ObjectKind : int { KIND_COLLIDER = 1, KIND_BODY = 2 };

struct BodyRecord;
struct WorldState;

struct ColliderRecord {
    Collider* component = nullptr;
    const Transform* transform = nullptr; // the component's, cached: read every step
    WorldState* world = nullptr;
    int serial = 0;
    BodyRecord* owner = nullptr; // null: static
    bool isBuiltAsTrigger = false;
    bool needsResolve = true; // find the owner again
    bool isDirty = true;      // shape, material or role changed
    unsigned seenVersion = 0; // Transform::Version() when last synced
    std::shared_ptr<PhysicMaterial> material;

    // Own collision object: static colliders and triggers.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    bool isInWorld = false;
    glm::vec3 builtScale{0.0f};
    bool isPoseRejected = false; // a non-finite pose was reported for this Transform version

    // Body child: index in the owner's compound (the first of childCount children:
    // a capsule chain has one per piece) and the pose it was built with.
    int childIndex = -1;
    int childCount = 0;
    glm::vec3 childPosition{0.0f};
    glm::quat childRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 childScale{1.0f};
    bool isCleanBeforeWrite = false;
};

struct BodyRecord {
    Rigidbody* component = nullptr;
    Transform* transform = nullptr;
    WorldState* world = nullptr;
    int serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> emptyShape; // a body without colliders
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<ColliderRecord*> children; // by compound child index; null once removed
    bool isInWorld = false;
    bool isBuiltKinematic = false;
    bool isCompoundDirty = true;
    btTransform principal = btTransform::getIdentity(); // centre-of-mass frame in the object's frame
    btTransform principalInverse = btTransform::getIdentity();
    btTransform lastWritten = btTransform::getIdentity(); // centre-of-mass transform the Transform matches
    unsigned writtenVersion = 0;                          // Transform::Version() matching lastWritten
    bool isPoseRejected = false;
    std::shared_ptr<PhysicMaterial> material; // the first child's, for contacts without a child index
    bool hasMixedMaterials = false;
};

struct TriggerEvent {
    Ref<Collider> trigger;
    Ref<Collider> other;
    bool isExit = false;
};

struct WorldState {
    WorldState(Runtime& runtime, const PhysicsWorld::Settings& settings);
    ~WorldState();

    // Registration (components call these from OnEnable / OnDisable).
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    /// Brings the simulation up to date with the scene. With `forStep`, queued
    /// moves and forces are applied too.
    void Sync(bool forStep);
    void Step(float seconds);

    // Body settings taken from the Rigidbody component.
    void ConfigureBody(BodyRecord& b);
    void ApplyGravity(BodyRecord& b);
    void ApplyDamping(BodyRecord& b);
    void ApplyFactors(BodyRecord& b);

    Runtime* runtime;
    PhysicsWorld::Settings settings;
    int hookId = 0;
    std::weak_ptr<void> hookAlive; // expires when the runtime drops its hooks

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    // Before the dispatcher, which refers to it: capsule-box contacts in closed form.
    std::unique_ptr<CapsuleBoxAlgorithm::CreateFunc> capsuleBox;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::map<int, std::unique_ptr<ColliderRecord>> colliders; // by serial = creation order
    std::map<int, std::unique_ptr<BodyRecord>> bodies;
    // The same records in creation order, flat, for the per-step passes.
    std::vector<ColliderRecord*> colliderList;
    std::vector<BodyRecord*> bodyList;
    // The registered body of each object that has one, for finding colliders' owners.
    std::unordered_map<const GameObject*, BodyRecord*> bodyOfObject;
    bool isListDirty = false;
    bool isOwnersDirty = false;
    bool isRebuildRequested = false;
    bool isStepping = false;
    long long stepCount = 0;
    double simulationSeconds = 0;

    std::vector<std::uint64_t> touching; // trigger pairs touching after the last step, sorted
    std::vector<std::uint64_t> scratchPairs;
    std::vector<TriggerEvent> events;

private:
    struct PendingAdd {
        int serial;
        ColliderRecord* collider;
        BodyRecord* body;
    };

    void CreateSimulation();
    void RefreshLists();
    void DestroySimulation();
    void Rebuild();
    /// Keeps the body's velocities (and sleep) in its component while it has no simulated body.
    void SaveMotion(BodyRecord& b);
    BodyRecord* FindOwner(const Collider& collider);
    void RefreshBodyOf(const GameObject& object);
    void SyncCollider(ColliderRecord& c, std::vector<PendingAdd>& adds);
    void SyncOwnObject(ColliderRecord& c, std::vector<PendingAdd>& adds);
    void DropOwnObject(ColliderRecord& c);
    /// Makes (or remakes) the simulated body of `b` from its colliders.
    void BuildBody(BodyRecord& b, std::vector<PendingAdd>& adds);
    /// A first simulated body for `b`, queued for the world.
    void CreateBody(BodyRecord& b, btCollisionShape* shape, const btTransform& principal, const btTransform& com, float mass,
                    const btVector3& inertia, std::vector<PendingAdd>& adds);
    /// A new shape for `b`'s body, keeping its rigid motion.
    void ReshapeBody(BodyRecord& b, btCollisionShape* shape, const btTransform& principal, const btTransform& com, float mass,
                     const btVector3& inertia, std::vector<PendingAdd>& adds);
    void PushTransform(BodyRecord& b);
    void ApplyPending(BodyRecord& b);
    void WriteBack();
    void ScanTriggers();
    void DeliverEvents();
    void PurgePairs(int serial);
    /// Exit events for the touching pairs that `serial` is part of.
    std::vector<TriggerEvent> EndedPairs(int serial) const;
    /// Calls the trigger hooks of both sides of each event (listeners may change anything).
    void Deliver(const std::vector<TriggerEvent>& due);
    ColliderRecord* ResolveCollider(const btCollisionObject* object, int childIndex) const;
    ColliderRecord* FindRecord(int serial) const;

    std::vector<PendingAdd> adds;
};

/// The collider's pose in its body's frame (position, rotation) and its world
/// scale, from the local values between the collider and the body's object.
void ChildPose(const Collider& collider, const Rigidbody& body, glm::vec3& position, glm::quat& rotation, glm::vec3& scale);

} // namespace bullet
} // namespace engine
