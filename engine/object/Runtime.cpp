#include "engine/object/Runtime.h"

#include <algorithm>
#include <chrono>

#include "engine/data/GuardedCall.h"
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
    for (auto& list : hooks) list.clear();
    addedHooks.clear();
    if (currentRuntime == this) currentRuntime = previous;
}

Runtime* Runtime::CurrentOrNull() { return currentRuntime; }

int Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    Hook added{nextHookId, phase, std::move(hook)};
    if (runningPasses > 0)
        addedHooks.push_back(std::move(added));
    else
        hooks[static_cast<int>(phase)].push_back(std::move(added));
    return nextHookId++;
}

void Runtime::RemovePhaseHook(int id) {
    auto remove = [&](std::vector<Hook>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->id == id && !it->isRemoved) {
                if (runningPasses > 0) {
                    it->isRemoved = true;
                    hasRemovedHooks = true;
                } else {
                    list.erase(it);
                }
                return true;
            }
        return false;
    };
    if (remove(addedHooks)) return;
    for (auto& list : hooks)
        if (remove(list)) return;
}

void Runtime::SettleHooks() {
    if (hasRemovedHooks) {
        for (auto& list : hooks)
            list.erase(std::remove_if(list.begin(), list.end(), [](const Hook& h) { return h.isRemoved; }), list.end());
        addedHooks.erase(std::remove_if(addedHooks.begin(), addedHooks.end(), [](const Hook& h) { return h.isRemoved; }),
                         addedHooks.end());
        hasRemovedHooks = false;
    }
    for (Hook& h : addedHooks) hooks[static_cast<int>(h.phase)].push_back(std::move(h));
    addedHooks.clear();
}

namespace {
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
} // namespace

void Runtime::RunHooks(FramePhase phase) {
    int index = static_cast<int>(phase);
    std::vector<Hook>& list = hooks[index];
    if (list.empty()) return;
    double start = isPhaseTimed[index] ? Now() : 0.0;
    {
        // Settles the lists when the outermost pass ends, also when a hook throws through it.
        struct Pass {
            Runtime& runtime;
            explicit Pass(Runtime& r) : runtime(r) { ++runtime.runningPasses; }
            ~Pass() {
                if (--runtime.runningPasses == 0) runtime.SettleHooks();
            }
        } pass(*this);
        for (Hook& hook : list) {
            if (hook.isRemoved) continue;
            LoggedCall(hook.call, "engine service hook");
        }
    }
    if (isPhaseTimed[index]) profile.phaseSeconds[index] += Now() - start;
}

void Runtime::RunFrame(double unscaledDeltaTime) {
    double frameStart = Now();
    Time::State& t = Time::Mutable();
    if (!(unscaledDeltaTime >= 0)) unscaledDeltaTime = 0; // also catches NaN
    if (isPaused) {
        RunPausedFrame(unscaledDeltaTime);
        profile.frameSeconds += Now() - frameStart;
        return;
    }
    FixedStepPlan plan = PlanFixedSteps(t.accumulator, unscaledDeltaTime, t.timeScale, t.fixedDeltaTime, t.maximumDeltaTime);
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
