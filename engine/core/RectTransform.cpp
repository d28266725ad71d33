#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"

namespace engine {

glm::vec2 RectTransform::ParentSize() const {
    auto* p = dynamic_cast<const RectTransform*>(Parent());
    if (!p) return sizeDelta;
    Rect r = p->GetRect();
    return {r.width, r.height};
}

Rect RectTransform::GetRect() const {
    glm::vec2 parentSize = dynamic_cast<const RectTransform*>(Parent()) ? ParentSize() : glm::vec2(0.0f);
    glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayout() {
    auto* p = dynamic_cast<const RectTransform*>(Parent());
    if (!p) return;
    Rect pr = p->GetRect();
    glm::vec2 parentSize{pr.width, pr.height};
    glm::vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    // Anchor reference point in the parent's local space, then our pivot offset.
    glm::vec2 anchorMinPos = glm::vec2(pr.x, pr.y) + anchorMin * parentSize;
    (void)size;
    // With stretched anchors the pivot sits at the pivot fraction of the stretched span.
    glm::vec2 pos = anchorMinPos + (anchorMax - anchorMin) * parentSize * pivot + anchoredPosition;
    glm::vec3 lp = LocalPosition();
    SetLocalPosition({pos.x, pos.y, lp.z});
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
