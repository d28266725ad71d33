#pragma once
// TutorialHint: the drawing hint inside the drawing area. A hand traces a sample
// stroke across the hint's rectangle again and again, leaving dots behind it,
// while the player is not drawing on the drawing surface above it: it hides while
// a stroke is drawn, and comes back when the game ignored the stroke (the surface
// is still there); it goes away with the drawing surface.
//
//   {"name": "Tutorial", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
//    "components": [{"type": "TutorialHint", "hand": {"ref": "Canvas/DrawArea/Tutorial/Hand", "component": "RectTransform"},
//                    "dots": [{"ref": "Canvas/DrawArea/Tutorial/Dot0", "component": "RectTransform"}, ...]}]}
//
// The hand and the dots are anchored at the hint's lower-left corner; the stroke
// is a quadratic curve through three points given as fractions of the hint's
// rectangle. The hand's graphic fades in at the start of each pass and out at its end.
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Ref.h"

class TutorialHint : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> hand;
    std::vector<engine::Ref<engine::RectTransform>> dots;
    /// Start, control and end point of the stroke, fractions of the hint's rectangle.
    glm::vec2 strokeFrom{0.15f, 0.3f}, strokeControl{0.5f, 0.95f}, strokeTo{0.85f, 0.3f};
    float strokeSeconds = 1.4f; ///< game seconds the hand takes along the stroke
    float holdSeconds = 0.6f;   ///< pause at the end before the next pass

    /// The point of the stroke at `progress` (0..1), in the hint's rectangle from its lower-left corner.
    glm::vec2 StrokePoint(float progress) const;
    /// Where the current pass is: 0..1 along the stroke (1 during the pause).
    float Progress() const;
    /// Shown: active, and not hidden for a stroke in progress.
    bool IsShowing() const;

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float Period() const;
    float Phase() const; ///< game seconds into the current pass
    void Pose();
    double startTime = 0;
    bool wasHidden = false;
};
