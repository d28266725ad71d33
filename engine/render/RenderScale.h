#pragma once
// RenderScale: the share of the window's pixels, per axis, at which a camera that
// allows dynamic resolution (Camera::allowDynamicResolution, the game's 3D camera)
// draws its image. The image and its image effects (the fog pass) are that size;
// one bilinear draw stretches the result over the window. UI, text and the other
// cameras always draw at the window's full resolution.
//
//   RenderScale::Set(0.5f);            // --render-scale 0.5: a quarter of the pixels
//   RenderScale::SetPixelBudget(n);    // or: at most n scaled pixels, whatever the window
//
// A fixed scale wins over a budget; with neither the scale is 1. The browser build
// adapts a fixed scale to the frame time while playing (AdaptiveRenderScale).
namespace engine {

class RenderScale {
public:
    static constexpr float MIN = 0.25f;
    static constexpr float MAX = 1.0f;

    /// The scale for a window of `width` x `height` pixels, in [MIN, MAX].
    static float For(int width, int height);
    /// The scale for the current Screen.
    static float Current();
    /// A fixed scale, clamped to [MIN, MAX]; 0 leaves the choice to the budget again.
    static void Set(float scale);
    /// The most scaled pixels a frame should draw (0: no budget).
    static void SetPixelBudget(long pixels) { pixelBudget = pixels > 0 ? pixels : 0; }
    /// The scaled size of a `width` x `height` image, at least 1 x 1.
    static void Scaled(int width, int height, float scale, int& scaledWidth, int& scaledHeight);

    static void ResetForTests() {
        fixedScale = 0.0f;
        pixelBudget = 0;
    }

private:
    // Per thread, as the world it belongs to (a level checker's worker has its own).
    static inline thread_local float fixedScale = 0.0f;
    static inline thread_local long pixelBudget = 0;
};

} // namespace engine
