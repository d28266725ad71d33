#pragma once
// PhysicsWorld: the physics service of one Runtime.
//
//   engine::Runtime runtime;
//   auto physics = engine::PhysicsWorld::Install(runtime);   // lives as long as `physics`
//   ... create objects with Rigidbody / colliders ...
//   runtime.RunFrame(1.0 / 60.0);     // each fixed step: FixedUpdate, then one physics step
//
// Install registers a PhysicsStep hook: after each fixed step's FixedUpdate it
// pushes changed Transforms and queued moves/forces to the simulation, runs
// exactly one simulation step of Time::FixedDeltaTime(), writes the bodies'
// Transforms back, and then calls OnTriggerExit for the trigger contacts that
// ended in that step and OnTriggerEnter for those that began. A contact also ends
// when either collider is disabled or destroyed (or its object deactivated):
// OnTriggerExit then runs at once, inside that call, while both still exist. Destroying the returned object uninstalls the hook and
// detaches every component (components that outlive the world simply stop
// simulating; they join a world installed later when they are next enabled).
// If the Runtime goes first, the world notices and does not touch it again.
//
// Components join the current world (the one installed last and still alive)
// in OnEnable. Installing also adopts the enabled components already in the scene.
//
// Determinism: the same objects created in the same order and stepped the same
// way give bit-identical results. Call RequestRebuild() when an attempt starts:
// the next step first builds a brand-new simulation and re-adds every live
// collider and body in creation order, so no cache from earlier attempts remains.
#include <memory>

#include <glm/glm.hpp>

namespace engine {

class Runtime;
namespace bullet {
struct WorldState;
}

class PhysicsWorld {
public:
    struct Settings {
        glm::vec3 gravity{0.0f, -9.81f, 0.0f}; ///< m/s²
        int solverIterations = 6;
        float bounceThreshold = 2.0f;      ///< m/s; slower contacts do not bounce
        float sleepLinearVelocity = 0.1f;  ///< m/s
        float sleepAngularVelocity = 0.1f; ///< rad/s
        float sleepTime = 0.4f;            ///< s nearly at rest before a body sleeps
    };

    static std::unique_ptr<PhysicsWorld> Install(Runtime& runtime);
    static std::unique_ptr<PhysicsWorld> Install(Runtime& runtime, const Settings& settings);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world installed last and still alive. Current() throws when there is none.
    static PhysicsWorld& Current();
    static PhysicsWorld* CurrentOrNull();

    /// Before the next step, replace the simulation by a new one holding the live
    /// colliders and bodies, added in creation order (see the header comment).
    void RequestRebuild();

    /// One simulation step of `seconds` with the sync before and the trigger
    /// callbacks after. The installed hook calls it once per fixed step; tools and
    /// benchmarks may call it directly.
    void Step(float seconds);
    /// Brings the simulation up to date with the scene (new and changed colliders
    /// and bodies built and added) without stepping or applying queued moves. A step
    /// does this first anyway; tools and benchmarks call it to get a body ready.
    void Prepare();

    /// Steps run so far.
    long long StepCount() const;
    /// Wall seconds spent inside the simulation proper (collision detection and the
    /// solver, without our sync and trigger passes) over all steps so far.
    double SimulationSeconds() const;

    /// The implementation, for the engine's physics components only.
    bullet::WorldState& State() { return *state; }

private:
    explicit PhysicsWorld(Runtime& runtime, const Settings& settings);
    std::unique_ptr<bullet::WorldState> state;
};

} // namespace engine
