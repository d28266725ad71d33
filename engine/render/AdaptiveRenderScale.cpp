#include "engine/render/AdaptiveRenderScale.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderScale.h"

namespace engine {

static_assert(AdaptiveRenderScale::STEPS.back() == RenderScale::MIN, "the ladder ends at the smallest scale");

float AdaptiveRenderScale::InitialFor(double ratio) {
    if (!(ratio > 1.0)) return RenderScale::MAX;
    return std::clamp(static_cast<float>(1.5 / ratio), RenderScale::MIN, RenderScale::MAX);
}

float AdaptiveRenderScale::LowestFor(double ratio) {
    if (!(ratio > 0.0)) return RenderScale::MIN;
    return std::clamp(static_cast<float>(0.5 / ratio), RenderScale::MIN, RenderScale::MAX);
}

AdaptiveRenderScale::AdaptiveRenderScale(float initialScale, float lowestScale)
    : AdaptiveRenderScale(initialScale, lowestScale, Settings{}) {}

AdaptiveRenderScale::AdaptiveRenderScale(float initialScale, float lowestScale, const Settings& s)
    : settings(s), upWait(s.upAfterSeconds) {
    lowest = static_cast<int>(STEPS.size()) - 1;
    while (lowest > 0 && STEPS[static_cast<std::size_t>(lowest)] < lowestScale - 1e-4f) --lowest;
    // The largest step that draws no more pixels than asked for.
    step = lowest;
    for (int i = 0; i < lowest; ++i)
        if (STEPS[static_cast<std::size_t>(i)] <= initialScale + 1e-4f) {
            step = i;
            break;
        }
    window.reserve(static_cast<size_t>(std::max(1, settings.windowFrames)));
}

void AdaptiveRenderScale::OnPointerDown() {
    ++pointersDown;
    window.clear();
    windowSum = 0;
    holdingSince = -1;
}

void AdaptiveRenderScale::OnPointerUp(double now) {
    pointersDown = std::max(0, pointersDown - 1);
    releasedAt = now;
}

void AdaptiveRenderScale::Change(int toStep, double now) {
    step = toStep;
    changedAt = now;
    ++changes;
    window.clear();
    windowSum = 0;
    holdingSince = -1;
}

float AdaptiveRenderScale::OnFrame(double frameSeconds, double now) {
    const bool isHeld = pointersDown > 0 || now - releasedAt < settings.holdAfterStrokeSeconds ||
                        now - changedAt < settings.holdAfterChangeSeconds;
    if (isHeld || !(frameSeconds > 0)) {
        if (pointersDown > 0 || now - releasedAt < settings.holdAfterStrokeSeconds) holdingSince = -1;
        return Scale();
    }
    const double budget = settings.frameBudgetSeconds;
    if (holdingSince < 0) holdingSince = now;
    if (frameSeconds > budget * (1.0 + settings.holdShare)) holdingSince = now; // this frame missed
    window.push_back(frameSeconds);
    windowSum += frameSeconds;
    if (static_cast<int>(window.size()) > settings.windowFrames) {
        windowSum -= window.front();
        window.erase(window.begin());
    }
    if (static_cast<int>(window.size()) >= settings.windowFrames &&
        windowSum / static_cast<double>(window.size()) > budget * (1.0 + settings.slowShare)) {
        if (step < lowest) {
            // Down again soon after going up: that scale is too much for now; wait longer next time.
            if (lastUpStep == step && now - lastUpAt < upWait + settings.holdAfterChangeSeconds * 4)
                upWait = std::min(settings.longestUpWaitSeconds, upWait * 2.0);
            Change(step + 1, now);
        }
        return Scale();
    }
    if (step > 0 && now - holdingSince >= upWait) {
        lastUpStep = step - 1;
        lastUpAt = now;
        Change(step - 1, now);
    }
    return Scale();
}

} // namespace engine
