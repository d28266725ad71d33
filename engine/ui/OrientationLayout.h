#pragma once
// OrientationLayout: a UI element's place on a landscape screen, when it differs from
// the template's (portrait) one. A panel made for a tall screen lays out again as
// columns on a wide one instead of shrinking.
//
//   {"type": "OrientationLayout", "landscapePosition": [-480, 220]}
//
// On a screen wider than tall the element's anchored position is landscapePosition;
// on any other it is the one it had when this component first applied (the
// template's). It is written when the orientation changes (and at the first layout)
// and only then, so an animation that moves the element in between keeps its way.
// The root canvases apply it before their layout (Canvas::UpdateLayout), in the
// frame the screen turns. Pair it with a CanvasScaler in ExpandTurned mode: then the
// canvas is at least 1920 x 1080 units in landscape for a 1080 x 1920 reference.
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"

namespace engine {

class OrientationLayout : public Behaviour {
public:
    OrientationLayout();
    ~OrientationLayout() override;

    glm::vec2 landscapePosition{0.0f}; ///< anchored position on a landscape screen, canvas units

    /// Moves every active OrientationLayout's element to its place for the Screen's
    /// orientation (those already there are left alone).
    static void FollowScreen();

    void Reflect(FieldVisitor& visitor) override;

private:
    bool hasApplied = false;
    bool isLandscapeApplied = false;
    glm::vec2 portraitPosition{0.0f};
};

} // namespace engine
