#include "engine/object/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

glm::vec2 RectTransform::ParentSize() const {
    const RectTransform* p = AsRectTransform(Parent());
    if (!p) return sizeDelta;
    Rect r = p->GetRect();
    return {r.width, r.height};
}

Rect RectTransform::GetRect() const { return RectIn(AsRectTransform(Parent()) ? ParentSize() : glm::vec2(0.0f)); }

Rect RectTransform::RectIn(glm::vec2 parentSize) const {
    glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayoutIn(const Rect& pr) {
    glm::vec2 parentSize{pr.width, pr.height};
    // The anchor reference point in the parent's local space: with stretched anchors
    // it sits between them at the pivot's fractions.
    glm::vec2 reference = glm::vec2(pr.x, pr.y) + (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize;
    glm::vec3 lp = LocalPosition();
    if (hasLayout && anchoredPosition == laidAnchored && glm::vec2(lp) != laidLocal)
        anchoredPosition = glm::vec2(lp) - laidReference;
    glm::vec2 pos = reference + anchoredPosition;
    if (glm::vec2(lp) != pos) SetLocalPosition({pos.x, pos.y, lp.z});
    hasLayout = true;
    laidLocal = pos;
    laidAnchored = anchoredPosition;
    laidReference = reference;
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
    Rect r = GetRect();
    glm::mat4 m = LocalToWorldMatrix();
    corners[0] = glm::vec3(m * glm::vec4(r.x, r.y, 0, 1));
    corners[1] = glm::vec3(m * glm::vec4(r.x, r.y + r.height, 0, 1));
    corners[2] = glm::vec3(m * glm::vec4(r.x + r.width, r.y + r.height, 0, 1));
    corners[3] = glm::vec3(m * glm::vec4(r.x + r.width, r.y, 0, 1));
}

void RectTransform::Reflect(FieldVisitor& v) {
    Transform::Reflect(v);
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("sizeDelta", sizeDelta);
    v("anchoredPosition", anchoredPosition);
}

} // namespace engine
