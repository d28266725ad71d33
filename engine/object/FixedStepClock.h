#pragma once
// The fixed-step clock as a pure function.
//
// Each frame the loop passes the real time the frame took; the plan says how much
// game time the frame advances and how many fixed steps to run. A hitch is capped
// at `maximumDeltaTime` of game time, so physics never spirals into catch-up.
namespace engine {

struct FixedStepPlan {
    double frameDeltaTime = 0; ///< game seconds this frame advances (scaled, capped)
    int steps = 0;             ///< fixed steps to run this frame
    double accumulator = 0;    ///< game seconds carried to the next frame, in [0, fixedDeltaTime)
};

/// `accumulator`: leftover from the previous plan. `unscaledDeltaTime`: real seconds of the frame.
FixedStepPlan PlanFixedSteps(double accumulator, double unscaledDeltaTime, double timeScale, double fixedDeltaTime,
                             double maximumDeltaTime);

} // namespace engine
