// The render scale: a fixed scale or a pixel budget for the window's size, and the
// browser's adaptation to the frame time (steps down when frames stay slow, back up
// with hysteresis, never every frame, never while a stroke is drawn or just after).
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/AdaptiveRenderScale.h"
#include "engine/render/RenderScale.h"

using engine::AdaptiveRenderScale;
using engine::RenderScale;

namespace {

TEST(RenderScale, AFixedScaleWinsOverTheBudgetWhichScalesOnlyLargerWindows) {
    struct Case {
        float fixed;
        long budget;
        int width, height;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0, 1080, 1920, 1.0f},                // neither: full size
        {0.0f, 540L * 960L, 540, 960, 1.0f},        // within the budget
        {0.0f, 540L * 960L, 1080, 1920, 0.5f},      // four times the pixels: half per axis
        {0.0f, 1000, 1080, 1920, RenderScale::MIN}, // never below the smallest scale
        {0.7f, 540L * 960L, 1080, 1920, 0.7f},      // fixed
        {0.1f, 0, 540, 960, RenderScale::MIN},      // clamped
        {3.0f, 0, 540, 960, RenderScale::MAX},
    };
    for (const Case& c : cases) {
        RenderScale::ResetForTests();
        RenderScale::SetPixelBudget(c.budget);
        RenderScale::Set(c.fixed);
        EXPECT_FLOAT_EQ(RenderScale::For(c.width, c.height), c.expected)
            << "fixed " << c.fixed << " budget " << c.budget << " window " << c.width << "x" << c.height;
    }
    int w = 0, h = 0;
    RenderScale::Scaled(1170, 2532, 0.5f, w, h);
    EXPECT_EQ(w, 585);
    EXPECT_EQ(h, 1266);
    RenderScale::Scaled(3, 3, 0.25f, w, h);
    EXPECT_EQ(w, 1) << "at least one pixel";
}

TEST(AdaptiveRenderScale, StartsFromTheDevicePixelRatioOnAStep) {
    EXPECT_FLOAT_EQ(AdaptiveRenderScale::InitialFor(1.0), 1.0f);
    EXPECT_FLOAT_EQ(AdaptiveRenderScale::InitialFor(2.0), 0.75f);
    EXPECT_FLOAT_EQ(AdaptiveRenderScale::InitialFor(3.0), 0.5f);
    EXPECT_FLOAT_EQ(AdaptiveRenderScale::InitialFor(0.0), 1.0f) << "an unknown ratio";
    // The largest step at or below the asked-for scale.
    EXPECT_FLOAT_EQ(AdaptiveRenderScale(0.75f).Scale(), 0.72f);
    EXPECT_FLOAT_EQ(AdaptiveRenderScale(1.0f).Scale(), 1.0f);
    EXPECT_FLOAT_EQ(AdaptiveRenderScale(0.01f).Scale(), RenderScale::MIN);
    // Never below half the page's CSS resolution.
    EXPECT_FLOAT_EQ(AdaptiveRenderScale::LowestFor(1.0), 0.5f);
    EXPECT_FLOAT_EQ(AdaptiveRenderScale::LowestFor(3.0), RenderScale::MIN);
    EXPECT_FLOAT_EQ(AdaptiveRenderScale(0.01f, 0.5f).Scale(), 0.53f);
}

/// Plays `seconds` of frames whose time follows the scale; returns the times of the changes.
struct Device {
    explicit Device(std::function<double(float)> time) : frameTime(std::move(time)) {}
    std::function<double(float)> frameTime; // seconds a frame takes at a scale
    double now = 0;
    std::vector<double> changes;
    void Play(AdaptiveRenderScale& adapt, double seconds) {
        const double end = now + seconds;
        while (now < end) {
            const float before = adapt.Scale();
            const double dt = frameTime(before);
            now += dt;
            if (adapt.OnFrame(dt, now) != before) changes.push_back(now);
        }
    }
};

TEST(AdaptiveRenderScale, SlowFramesStepDownAtMostOnceASecondAndFastOnesStepBackUpLater) {
    AdaptiveRenderScale adapt(1.0f);
    // A device that draws 1.0 scale in 30 ms, pixels costing as their count.
    Device device{[](float s) { return 0.030 * s * s; }};
    device.Play(adapt, 10.0);
    EXPECT_LE(adapt.Scale(), 0.72f) << "30 ms frames at full size step down";
    EXPECT_GE(adapt.Scale(), 0.62f) << "and stop once the budget holds (0.72: 15.6 ms)";
    for (size_t i = 1; i < device.changes.size(); ++i)
        EXPECT_GE(device.changes[i] - device.changes[i - 1], 1.0) << "never twice within a second";

    // The device gets faster (another tab closed): the scale comes back, after a wait.
    AdaptiveRenderScale fast(0.53f);
    Device quick{[](float) { return 1.0 / 60.0; }};
    quick.Play(fast, 2.5);
    EXPECT_FLOAT_EQ(fast.Scale(), 0.53f) << "not before three seconds within budget";
    quick.Play(fast, 30.0);
    EXPECT_FLOAT_EQ(fast.Scale(), 1.0f);
}

TEST(AdaptiveRenderScale, NothingChangesWhileAStrokeIsDrawnOrInTheHalfSecondAfterIt) {
    AdaptiveRenderScale adapt(1.0f);
    Device device{[](float) { return 0.040; }};
    adapt.OnPointerDown();
    device.Play(adapt, 5.0);
    EXPECT_TRUE(device.changes.empty()) << "slow frames while the finger is down change nothing";
    adapt.OnPointerUp(device.now);
    const double releasedAt = device.now;
    device.Play(adapt, 3.0);
    ASSERT_FALSE(device.changes.empty()) << "slow frames after the stroke step down";
    EXPECT_GE(device.changes.front() - releasedAt, 0.5) << "but not within half a second of the release";
}

TEST(AdaptiveRenderScale, AScaleTheDeviceCannotHoldIsRetriedLessAndLessOften) {
    // Holds the budget at 0.62 and below, misses it above: a step up to 0.72 fails.
    AdaptiveRenderScale adapt(0.62f);
    Device device{[](float s) { return s > 0.65f ? 0.022 : 1.0 / 60.0; }};
    device.Play(adapt, 120.0);
    EXPECT_LE(adapt.Scale(), 0.72f);
    // Each failed try doubles the wait (3, 6, 12, 24, 48 s ...): a handful of tries in
    // two minutes, not one every few seconds.
    EXPECT_LE(device.changes.size(), 10u);
    EXPECT_GE(device.changes.size(), 2u) << "it does try";
}

TEST(AdaptiveRenderScale, AVerySlowDeviceStopsAtTheLowestScaleAskedFor) {
    AdaptiveRenderScale adapt(1.0f, AdaptiveRenderScale::LowestFor(1.0));
    Device device([](float) { return 0.050; });
    device.Play(adapt, 30.0);
    EXPECT_FLOAT_EQ(adapt.Scale(), 0.53f) << "the last step not below 0.5";
}

} // namespace
