#pragma once
// Behaviour: a component with an enabled flag that receives the engine's calls.
//
// Override only the hooks you use. Order within a frame: input, fixed steps
// (FixedUpdate, physics, OnTriggerExit / OnTriggerEnter), Update, routines,
// timers, tweens, animation (clips and animators), LateUpdate, rendering
// (OnRenderImage), end-of-frame destruction.
//   - Awake: once, when the object is first active in the hierarchy (inside
//     Instantiate / AddComponent).
//   - OnEnable / OnDisable: each time the behaviour becomes active and enabled / stops being so.
//   - Start: once, before the first Update (or FixedUpdate) after it is enabled.
//   - OnDestroy: once, when destroyed, if Awake ran.
//   - OnTriggerEnter / OnTriggerExit: a trigger contact of one of its object's
//     colliders (or its body's) began / ended; see PhysicsWorld.
// A hook that throws is logged with the object's and the hook's name; the frame goes on.
// Overrides of Update, FixedUpdate and LateUpdate never call the base version: it
// does nothing and marks the hook as not overridden, so the loop skips it afterwards.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Routine.h"

namespace engine {

class Collider;
class RenderTexture;

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Runs the routine's first step inside this call; later steps in the routine
    /// phase of later frames. Ends when the object is destroyed or deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    void Reflect(FieldVisitor& visitor) override;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { unusedHooks |= UNUSED_UPDATE; }
    virtual void FixedUpdate() { unusedHooks |= UNUSED_FIXED_UPDATE; }
    virtual void LateUpdate() { unusedHooks |= UNUSED_LATE_UPDATE; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination);

private:
    friend class Scene;
    friend class LifecycleCalls;
    bool enabled = true;
    // Lifecycle bookkeeping, owned by the scene.
    bool isAwake = false;
    bool isStarted = false;
    bool isEnabledCalled = false;
    bool isStartQueued = false;
    static constexpr unsigned UNUSED_UPDATE = 1, UNUSED_FIXED_UPDATE = 2, UNUSED_LATE_UPDATE = 4;
    unsigned unusedHooks = 0;
    int registryIndex = -1;
    // Position in the scene's per-frame hook lists (fixed update, update, late update); -1 when not listed.
    int hookListIndex[3] = {-1, -1, -1};
    std::vector<std::shared_ptr<RoutineSlot>> routines;
};

/// Calls into the protected hooks, for engine services (physics triggers, rendering).
class LifecycleCalls {
public:
    static void TriggerEnter(Behaviour& b, Collider& other);
    static void TriggerExit(Behaviour& b, Collider& other);
    static void RenderImage(Behaviour& b, RenderTexture& source, RenderTexture& destination);
};

} // namespace engine
