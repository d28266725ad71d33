#include "engine/object/Runtime.h"

#include <chrono>

#include "engine/object/FixedStepClock.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"

namespace engine {

namespace {
thread_local Runtime* currentRuntime = nullptr;
}

Runtime::Runtime() : Runtime(Settings{}) {}

Runtime::Runtime(Settings settings) {
    Time::Reset();
    Time::Mutable().fixedDeltaTime = settings.fixedDeltaTime;
    Time::Mutable().maximumDeltaTime = settings.maximumDeltaTime;
    scene = std::make_unique<Scene>();
    SetPhaseTimed(FramePhase::PhysicsStep, true);
    previous = currentRuntime;
    currentRuntime = this;
}

Runtime::~Runtime() {
    Shutdown();
    scene.reset();
    hooks.clear();
    if (currentRuntime == this) currentRuntime = previous;
}

Runtime* Runtime::CurrentOrNull() { return currentRuntime; }

int Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    hooks.push_back({nextHookId, phase, std::make_shared<const std::function<void()>>(std::move(hook))});
    hooksPerPhase[static_cast<int>(phase)] += 1;
    return nextHookId++;
}

void Runtime::RemovePhaseHook(int id) {
    for (auto it = hooks.begin(); it != hooks.end(); ++it)
        if (it->id == id) {
            hooksPerPhase[static_cast<int>(it->phase)] -= 1;
            hooks.erase(it);
            return;
        }
}

namespace {
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

void Runtime::RunHooks(FramePhase phase) {
    int index = static_cast<int>(phase);
    if (hooksPerPhase[index] == 0) return;
    double start = isPhaseTimed[index] ? Now() : 0.0;
    // Index loop: a hook may add hooks (they run from the next frame on).
    size_t count = hooks.size();
    for (size_t i = 0; i < count && i < hooks.size(); ++i) {
        if (hooks[i].phase != phase) continue;
        std::shared_ptr<const std::function<void()>> call = hooks[i].call;
        try {
            (*call)();
        } catch (const std::exception& e) {
            Log::Error("engine service hook threw: ", e.what());
        }
    }
    if (isPhaseTimed[index]) profile.phaseSeconds[index] += Now() - start;
}

void Runtime::RunFrame(double unscaledDeltaTime) {
    double frameStart = Now();
    Time::State& t = Time::Mutable();
    if (!(unscaledDeltaTime >= 0)) unscaledDeltaTime = 0;  // also catches NaN
    if (isPaused) {
        RunPausedFrame(unscaledDeltaTime);
        profile.frameSeconds += Now() - frameStart;
        return;
    }
    FixedStepPlan plan =
        PlanFixedSteps(t.accumulator, unscaledDeltaTime, t.timeScale, t.fixedDeltaTime, t.maximumDeltaTime);
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.unscaledTime += unscaledDeltaTime;
    t.realtime = realtimeSource ? realtimeSource() : t.unscaledTime;
    t.deltaTime = plan.frameDeltaTime;
    t.gameTime += plan.frameDeltaTime;
    t.accumulator = plan.accumulator;

    RunHooks(FramePhase::Input);
    scene->RunStarts();
    for (int i = 0; i < plan.steps; ++i) {
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        scene->RunFixedUpdate();
        RunHooks(FramePhase::PhysicsStep);
        t.inFixedStep = false;
        scene->RunStarts();
    }
    scene->RunUpdate();
    scene->ResumeRoutines();
    RunHooks(FramePhase::AfterUpdate);
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animation);
    scene->RunLateUpdate();
    RunHooks(FramePhase::Render);
    scene->FlushDestroyed();
    RunHooks(FramePhase::EndOfFrame);
    profile.frames += 1;
    profile.fixedSteps += plan.steps;
    profile.frameSeconds += Now() - frameStart;
}

void Runtime::RunPausedFrame(double unscaledDeltaTime) {
    // Real time goes on (a recording stays in step with the wall clock, as silence);
    // game time, the frame count and every game-time phase stand still, so that on
    // return the game carries on exactly where it stopped. Rendering keeps the window
    // drawn and the end-of-frame hooks keep the platform's events coming (the event
    // that resumes arrives there) and the audio device advancing.
    Time::State& t = Time::Mutable();
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.unscaledTime += unscaledDeltaTime;
    t.realtime = realtimeSource ? realtimeSource() : t.unscaledTime;
    t.deltaTime = 0;
    RunHooks(FramePhase::Render);
    scene->FlushDestroyed();
    RunHooks(FramePhase::EndOfFrame);
    profile.frames += 1;
}

void Runtime::SetApplicationPaused(bool paused) {
    if (paused == isPaused) return;
    isPaused = paused;
    scene->BroadcastApplicationPause(paused);
}

void Runtime::Shutdown() {
    if (isShutDown) return;
    isShutDown = true;
    if (scene) scene->BroadcastApplicationQuit();
}

} // namespace engine
