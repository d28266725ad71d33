#pragma once
// CanvasScaler: how many pixels one canvas unit covers, so that a layout made for
// a reference resolution fits any screen. Sits on the object of a root Canvas.
//
//   {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}
//
// With ScaleWithScreenSize, the scale compares the canvas's pixel size (its
// camera's target, or the Screen) with the reference resolution:
//   - MatchWidthOrHeight: blends the width ratio (match 0) and the height ratio
//     (match 1) in log space, so 0.5 gives their geometric mean;
//   - Expand: the smaller ratio (the whole reference layout stays visible);
//   - Shrink: the larger ratio (the reference layout fills the screen);
//   - ShortSide: the screen's short side against the reference's short side, so a
//     layout keeps its size when the phone turns (Expand would halve it in landscape);
//   - ExpandTurned: Expand against the reference turned to the screen's orientation
//     (1920 x 1080 on a landscape screen for a 1080 x 1920 one): in portrait it is
//     Expand; on a turned phone it keeps the portrait size, as ShortSide does, and the
//     canvas is still at least the turned reference, so a layout made for it fits
//     (OrientationLayout moves elements to their landscape places).
// ConstantPixelSize uses scaleFactor as it is.
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2, ShortSide = 3, ExpandTurned = 4 };

class CanvasScaler : public Behaviour {
public:
    CanvasScaler();
    ~CanvasScaler() override;

    /// The first CanvasScaler of `object` (in component order), or null; found
    /// through the list of live scalers, without a type search of its components
    /// (the canvases ask for theirs every frame).
    static CanvasScaler* Of(const GameObject& object);

    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f}; ///< canvas units
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f; ///< 0 width .. 1 height (clamped)
    float scaleFactor = 1.0f;        ///< ConstantPixelSize only

    /// Pixels per canvas unit for a canvas of `pixelSize`; always positive and finite.
    float ScaleFactorFor(glm::vec2 pixelSize) const;

    void Reflect(FieldVisitor& visitor) override;

private:
    // The last answer of ScaleFactorFor and what it was computed from: every canvas
    // asks each frame, nearly always with the same values, and the blend costs a log
    // and a power.
    struct ScaleInputs {
        CanvasScaleMode uiScaleMode;
        glm::vec2 referenceResolution;
        ScreenMatchMode screenMatchMode;
        float matchWidthOrHeight;
        float scaleFactor;
        glm::vec2 pixelSize;
        bool operator==(const ScaleInputs&) const = default;
    };
    mutable bool hasLastScale = false;
    mutable ScaleInputs lastInputs{};
    mutable float lastScale = 1.0f;
};

} // namespace engine
