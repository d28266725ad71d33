#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/object/RectTransform.h"
#include "engine/render/Camera.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, glm::vec2 screenPoint) {
    if (camera) return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    return Ray({screenPoint.x, screenPoint.y, 0.0f}, {0.0f, 0.0f, 1.0f});
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec3& worldPoint) {
    Ray ray = ScreenPointToRay(camera, screenPoint);
    Plane plane(rect.Rotation() * glm::vec3(0.0f, 0.0f, 1.0f), rect.Position());
    float enter = 0.0f;
    bool inFront = plane.Raycast(ray, enter);
    // An overlay has no eye: the screen point's line meets the plane on either side.
    bool isOverlayHit = !camera && std::abs(glm::dot(ray.direction, plane.normal)) > 1e-6f;
    if (!inFront && !isOverlayHit) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = glm::vec2(rect.InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera) {
    glm::vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.GetRect().Contains(local);
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint) {
    if (!camera) return glm::vec2(worldPoint);
    return glm::vec2(camera->WorldToScreenPoint(worldPoint));
}

} // namespace engine
