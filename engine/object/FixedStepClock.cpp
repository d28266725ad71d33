#include "engine/object/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

FixedStepPlan PlanFixedSteps(double accumulator, double unscaledDeltaTime, double timeScale, double fixedDeltaTime,
                             double maximumDeltaTime) {
    FixedStepPlan plan;
    double delta = std::max(0.0, unscaledDeltaTime) * std::max(0.0, timeScale);
    if (!std::isfinite(delta)) delta = 0;
    plan.frameDeltaTime = std::min(delta, maximumDeltaTime);
    if (fixedDeltaTime <= 0) {
        plan.accumulator = 0;
        return plan;
    }
    double total = accumulator + plan.frameDeltaTime;
    // A small tolerance so that three frames of 1/150 s make exactly one 0.02 s step
    // instead of losing it to rounding.
    const double epsilon = 1e-9;
    plan.steps = static_cast<int>(std::floor(total / fixedDeltaTime + epsilon));
    plan.accumulator = std::max(0.0, total - plan.steps * fixedDeltaTime);
    if (plan.accumulator < epsilon) plan.accumulator = 0;
    return plan;
}

} // namespace engine
