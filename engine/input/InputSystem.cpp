#include "engine/input/InputSystem.h"

#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/input/InputQueue.h"

namespace engine {

namespace {
thread_local int lastUpdatedFrame = -1;
}

InputState& InputSystem::State() {
    thread_local InputState state;
    return state;
}

int InputSystem::Install(Runtime& runtime) {
    return runtime.AddPhaseHook(FramePhase::Input, [] { Update(); });
}

void InputSystem::Update() {
    State().BeginFrame(Time::UnscaledTime(), InputQueue::Main().Drain());
    lastUpdatedFrame = Time::FrameCount();
}

int InputSystem::LastUpdatedFrame() { return lastUpdatedFrame; }

void InputSystem::ResetForTests() {
    State().Reset();
    InputQueue::Main().Clear();
    lastUpdatedFrame = -1;
}

} // namespace engine
