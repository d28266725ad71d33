#pragma once
// RectTransform: the Transform of a UI element, a rectangle placed relative to its
// parent's rectangle by anchors (fractions of the parent), a pivot (fraction of its
// own size), a size delta and an anchored position (canvas units).
//
// The anchored position is the pivot's offset from the anchor reference point
// (the point between the anchors at the pivot's fractions). The canvas turns it
// into the local position every frame (ApplyLayout, top-down); code that moves an
// element through its local position instead (an animation, say) keeps that place:
// the next layout takes the anchored position from it.
#include <glm/glm.hpp>

#include "engine/object/Rect.h"
#include "engine/object/Transform.h"

namespace engine {

class RectTransform final : public Transform {
public:
    RectTransform() { isRectTransform = true; }

    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, sizeDelta{100.0f}, anchoredPosition{0.0f};

    /// The rectangle in this transform's local space (the pivot at the origin).
    Rect GetRect() const;
    /// Size of the parent's rectangle (a root rect, or a non-rect parent, counts as its own size delta).
    glm::vec2 ParentSize() const;
    /// Recomputes localPosition's x and y from the anchors and anchored position; the
    /// canvas calls it top-down before layout-dependent reads. When only the local
    /// position changed since the previous layout, the anchored position is updated
    /// from it first. `parentRect` is the rect parent's GetRect(), already known (a
    /// top-down pass has just computed it: asking the parent again would walk up to
    /// the root). Does nothing without a rect parent.
    void ApplyLayoutIn(const Rect& parentRect);
    /// GetRect() with the parent's size already known (the rect parent's, or zero
    /// without one).
    Rect RectIn(glm::vec2 parentSize) const;
    /// The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(glm::vec3 corners[4]) const;

    void Reflect(FieldVisitor& visitor) override;

private:
    // What the previous ApplyLayout wrote, to tell which of the two positions moved since.
    bool hasLayout = false;
    glm::vec2 laidLocal{0.0f}, laidAnchored{0.0f}, laidReference{0.0f};
};

/// `t` as a RectTransform, or null (also for null).
inline RectTransform* AsRectTransform(Transform* t) {
    return t && t->IsRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

} // namespace engine
