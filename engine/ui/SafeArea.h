#pragma once
// SafeArea: keeps UI elements on the part of the screen that nothing of the device
// covers (a notch, rounded corners, a home bar: Screen::SafeArea()). Put it on a
// RectTransform directly under a root canvas; at every layout its rectangle becomes
// the safe area, so what is anchored inside it stays clear. Backgrounds stay beside
// it, under the root, and still fill the whole screen.
//
//   {"name": "SafeArea", "rectTransform": {}, "components": [{"type": "SafeArea"}],
//    "children": [ ...buttons and labels anchored to its corners... ]}
//
// The root canvas sets it (Canvas::UpdateLayout) before it lays out the children, so
// a resize or a turned phone is followed in the same frame. Its anchors, size delta
// and anchored position are written when the safe area they come from changes (the
// first layout, a resize, new insets), and only then: a panel's entrance may slide it
// through its local position in between. Its pivot is kept. Left alone: one that is
// not directly under a root canvas, a disabled one, and every one under a canvas
// that does not cover the screen (drawn into a texture, in world space).
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Rect.h"

namespace engine {

class RectTransform;

class SafeArea : public Behaviour {
public:
    SafeArea();
    ~SafeArea() override;

    /// Fits every enabled SafeArea directly under `root`, the rectangle of a root
    /// canvas that covers the screen (`pixels`) at `pixelsPerUnit`.
    static void FitChildrenOf(const RectTransform& root, glm::vec2 pixels, float pixelsPerUnit);
    /// Sets `rect` (a child of a rectangle covering `pixels` at `pixelsPerUnit`) to
    /// cover `safe`, a rectangle of those pixels (origin lower-left).
    static void Fit(RectTransform& rect, const Rect& safe, glm::vec2 pixels, float pixelsPerUnit);

private:
    struct FitInputs {
        Rect safe;
        glm::vec2 pixels;
        float pixelsPerUnit;
        bool operator==(const FitInputs&) const = default;
    };
    bool hasFit = false;
    FitInputs lastFit{};
};

} // namespace engine
