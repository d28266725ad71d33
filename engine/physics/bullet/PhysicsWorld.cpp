#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldState.h"

namespace engine {

namespace {
// Installed worlds, oldest first; the last one is current.
std::vector<PhysicsWorld*>& Installed() {
    thread_local std::vector<PhysicsWorld*> worlds;
    return worlds;
}
} // namespace

std::unique_ptr<PhysicsWorld> PhysicsWorld::Install(Runtime& runtime) { return Install(runtime, Settings{}); }

std::unique_ptr<PhysicsWorld> PhysicsWorld::Install(Runtime& runtime, const Settings& settings) {
    return std::unique_ptr<PhysicsWorld>(new PhysicsWorld(runtime, settings));
}

PhysicsWorld::PhysicsWorld(Runtime& runtime, const Settings& settings)
    : state(std::make_unique<bullet::WorldState>(runtime, settings)) {
    Installed().push_back(this);
    // The hook holds `alive`; the runtime drops it with its hooks, which tells the
    // world that the runtime is gone.
    auto alive = std::make_shared<int>(0);
    state->hookAlive = alive;
    state->hookId = runtime.AddPhaseHook(FramePhase::PhysicsStep, [this, alive] { Step(Time::FixedDeltaTime()); });
    // Components enabled before the world existed join it now, in creation order.
    Scene& scene = runtime.GetScene();
    for (Rigidbody* body : scene.FindObjectsOfType<Rigidbody>())
        if (body->IsActiveAndEnabled() && !body->IsInWorld()) state->Register(*body);
    for (Collider* collider : scene.FindObjectsOfType<Collider>())
        if (collider->IsActiveAndEnabled() && !collider->IsInWorld()) state->Register(*collider);
}

PhysicsWorld::~PhysicsWorld() {
    if (!state->hookAlive.expired()) state->runtime->RemovePhaseHook(state->hookId);
    state.reset();
    auto& worlds = Installed();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

PhysicsWorld& PhysicsWorld::Current() {
    if (Installed().empty()) throw std::logic_error("no physics world: call PhysicsWorld::Install(runtime) first");
    return *Installed().back();
}

PhysicsWorld* PhysicsWorld::CurrentOrNull() { return Installed().empty() ? nullptr : Installed().back(); }

void PhysicsWorld::RequestRebuild() { state->isRebuildRequested = true; }

void PhysicsWorld::Step(float seconds) { state->Step(seconds); }

void PhysicsWorld::Prepare() {
    if (!state->isStepping) state->Sync(false);
}

double PhysicsWorld::SimulationSeconds() const { return state->simulationSeconds; }

long long PhysicsWorld::StepCount() const { return state->stepCount; }

} // namespace engine
