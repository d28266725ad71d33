#pragma once
// InputSystem: turns the queued raw events into each frame's input state.
//
//   engine::InputSystem::Install(runtime);   // once, before EventSystem::Install
//
// The hook runs first in the frame (FramePhase::Input): it drains InputQueue::Main()
// and computes the state that Input reports for the whole frame, stamped with
// the frame's unscaled time. Headless runs and tests may call Update() directly.
#include "engine/input/InputState.h"

namespace engine {

class Runtime;

class InputSystem {
public:
    /// Adds the Input-phase hook to `runtime`; returns its id (Runtime::RemovePhaseHook).
    static int Install(Runtime& runtime);
    /// Drains the main queue into the state, at Time::UnscaledTime().
    static void Update();
    /// The frame (Time::FrameCount()) that Update last ran in; -1 before the first.
    static int LastUpdatedFrame();

    static InputState& State();
    /// Clears the state, the queue and the frame stamp.
    static void ResetForTests();
};

} // namespace engine
