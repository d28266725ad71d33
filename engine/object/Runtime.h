#pragma once
// Runtime: one running game's frame loop over its scene.
//
//   engine::Runtime runtime;                  // a fresh scene, time at zero
//   scene-building code...
//   for (int i = 0; i < 300; ++i) runtime.RunFrame(1.0 / 60.0);
//
// Frame order: Input hooks, Start of new behaviours, n fixed steps (FixedUpdate,
// then PhysicsStep hooks), Update, routines, AfterUpdate hooks (timers), Tween
// hooks, Animation hooks (clips and animators pose their objects), LateUpdate,
// Render hooks, end-of-frame destruction, EndOfFrame hooks.
// Engine services (input, physics, tweens, rendering) attach as phase hooks, so
// the loop knows no service.
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Scene.h"

namespace engine {

enum class FramePhase { Input, PhysicsStep, AfterUpdate, Tweens, Animation, Render, EndOfFrame };
inline constexpr int FRAME_PHASE_COUNT = 7;

class Runtime {
public:
    struct Settings {
        double fixedDeltaTime = 0.02;        ///< game seconds per fixed step
        double maximumDeltaTime = 1.0 / 3.0; ///< cap of one frame's game time
    };

    Runtime();
    explicit Runtime(Settings settings);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* CurrentOrNull();

    Scene& GetScene() { return *scene; }

    /// Runs one frame that took `unscaledDeltaTime` real seconds. While the application
    /// is paused a frame only renders and runs the EndOfFrame hooks: no game time, no
    /// fixed step, no Update, routine, timer or tween.
    void RunFrame(double unscaledDeltaTime);

    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    /// Focus lost / minimised (true) or back (false): OnApplicationPause on every
    /// active behaviour, once per change. The game stands still while paused.
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return isPaused; }
    /// Ends the main loop after the current frame; OnApplicationQuit runs once at Shutdown.
    void RequestQuit() { isQuitRequested = true; }
    bool IsQuitRequested() const { return isQuitRequested; }
    /// OnApplicationQuit on every behaviour (once).
    void Shutdown();

    /// Wall-clock seconds spent in frames and in the timed phases' hooks, for benchmarks.
    struct Profile {
        double frameSeconds = 0;
        double phaseSeconds[FRAME_PHASE_COUNT] = {}; ///< by FramePhase; 0 for phases not timed
        long frames = 0;
        long fixedSteps = 0;
    };
    const Profile& GetProfile() const { return profile; }
    /// Whether `phase`'s hooks are timed into the profile. Only the physics step is by
    /// default: a timed phase reads the clock twice a frame, a cost a frame of a fast
    /// headless run notices.
    void SetPhaseTimed(FramePhase phase, bool isTimed) { isPhaseTimed[static_cast<int>(phase)] = isTimed; }
    void ResetProfile() { profile = Profile{}; }

    /// Where real time comes from (wall clock in a window; the frame clock headless).
    void SetRealtimeSource(std::function<double()> source) { realtimeSource = std::move(source); }

private:
    void RunHooks(FramePhase phase);
    void RunPausedFrame(double unscaledDeltaTime);

    std::unique_ptr<Scene> scene;
    Profile profile;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> call;
        bool isRemoved = false;
    };
    /// Drops removed hooks and adds those added during a pass (none runs meanwhile).
    void SettleHooks();

    // By phase, in the order they were added. While a pass runs the lists stay as
    // they are, so a hook is called in place: additions wait in `addedHooks`,
    // removals only mark the hook.
    std::vector<Hook> hooks[FRAME_PHASE_COUNT];
    std::vector<Hook> addedHooks;
    int runningPasses = 0;
    bool hasRemovedHooks = false;
    bool isPhaseTimed[FRAME_PHASE_COUNT] = {}; // the physics step's is set on construction
    int nextHookId = 1;
    bool isPaused = false;
    bool isQuitRequested = false;
    bool isShutDown = false;
    std::function<double()> realtimeSource;
    Runtime* previous = nullptr;
};

} // namespace engine
