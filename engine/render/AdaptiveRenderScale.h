#pragma once
// AdaptiveRenderScale: chooses the render scale (RenderScale) while the game plays,
// so that the frame time holds the frame budget on whatever device runs it.
//
//   AdaptiveRenderScale adapt(AdaptiveRenderScale::InitialFor(devicePixelRatio));
//   each displayed frame:  RenderScale::Set(adapt.OnFrame(secondsSinceLastFrame, now));
//   pointer press/release: adapt.OnPointerDown(); adapt.OnPointerUp(now);
//
// The scale moves along a ladder of steps from 1 down to RenderScale::MIN:
//   - a step down when the mean frame time of a whole window of frames is above the
//     budget by more than `slowShare`;
//   - a step up when the frames have held the budget for `upAfterSeconds`; a step
//     up that turns out too slow (it steps down again soon) doubles that wait, so a
//     scale the device cannot hold is not retried every few seconds;
//   - never twice within `holdAfterChangeSeconds`, and never while a pointer is down
//     or within `holdAfterStrokeSeconds` after it is released (a stroke's end builds
//     the body: that frame says nothing about the scale, and a change there would
//     show). Frames in those holds are not counted.
// Times are wall seconds; the class keeps no clock of its own (tests feed it).
#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class AdaptiveRenderScale {
public:
    struct Settings {
        double frameBudgetSeconds = 1.0 / 60.0;
        double slowShare = 0.2;  ///< a window's mean above budget × (1 + this) steps down
        double holdShare = 0.08; ///< frames within budget × (1 + this) hold the budget
        int windowFrames = 30;
        double holdAfterChangeSeconds = 1.0;
        double holdAfterStrokeSeconds = 0.5;
        double upAfterSeconds = 3.0;
        double longestUpWaitSeconds = 48.0;
    };

    /// The ladder's steps, largest first: about 15 % fewer pixels per axis a step, so
    /// that a change is not seen as a jump.
    static constexpr std::array<float, 9> STEPS{1.0f, 0.85f, 0.72f, 0.62f, 0.53f, 0.45f, 0.38f, 0.32f, 0.25f};
    /// The starting scale for a device pixel ratio: the ratio's extra pixels are not
    /// all drawn (a ratio of 3 starts at 0.5 of its pixels per axis).
    static float InitialFor(double devicePixelRatio);
    /// The smallest scale for a device pixel ratio: never below half the page's CSS
    /// resolution (nor RenderScale::MIN), however slow the device.
    static float LowestFor(double devicePixelRatio);

    /// `lowestScale`: the ladder stops at the last step not below it.
    explicit AdaptiveRenderScale(float initialScale, float lowestScale = 0.0f);
    AdaptiveRenderScale(float initialScale, float lowestScale, const Settings& settings);

    /// One displayed frame that took `frameSeconds` (from the previous one), ending at
    /// `now`; returns the scale to draw the next frames at.
    float OnFrame(double frameSeconds, double now);
    void OnPointerDown();
    void OnPointerUp(double now);

    float Scale() const { return STEPS[static_cast<std::size_t>(step)]; }

private:
    void Change(int toStep, double now);

    Settings settings;
    int step = 0;
    int lowest = 0;             // the last step of the ladder that may be used
    std::vector<double> window; // frame times since the last change or hold
    double windowSum = 0;
    int pointersDown = 0;
    double releasedAt = -1e9;
    double changedAt = -1e9;
    double holdingSince = -1; // start of the run of frames within budget, or -1
    double upWait;
    int lastUpStep = -1; // the step the last step up went to
    double lastUpAt = -1e9;
    int changes = 0;
};

} // namespace engine
