#pragma once
// Game and real time of the running frame. The frame loop advances it; game code
// only reads it (and sets the time scale).
//
// Inside FixedUpdate, DeltaTime() is the fixed step and GameTime() the fixed time.
namespace engine {

class Time {
public:
    /// Game seconds since start (scaled).
    static double GameTime();
    /// Game seconds of this frame (scaled, capped); the fixed step inside FixedUpdate.
    static float DeltaTime();
    /// Real seconds of this frame, unaffected by the time scale.
    static float UnscaledDeltaTime();
    /// Real seconds since start as the frame loop counts them (virtual in headless runs).
    static double UnscaledTime();
    /// Wall-clock seconds since start; equal to UnscaledTime() in headless runs.
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static int FrameCount();

    /// Frame loop only.
    struct State {
        double gameTime = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, accumulator = 0;
        double deltaTime = 0, unscaledDeltaTime = 0;
        double timeScale = 1, fixedDeltaTime = 0.02, maximumDeltaTime = 1.0 / 3.0;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    static State& Mutable();
    static void Reset();
};

} // namespace engine
