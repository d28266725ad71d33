#pragma once
// RectTransformUtility: screen points against UI rectangles.
//
//   glm::vec2 local;
//   RectTransformUtility::ScreenPointToLocalPointInRectangle(area, Input::MousePosition(), uiCamera, local);
//   bool above = local.y >= area.GetRect().height / 2;
//
// `camera` is the camera the rectangle's canvas is seen through (Canvas::EventCamera);
// null means a screen-space overlay, where world x, y are screen pixels. Local
// points are in the rectangle's own space: the pivot at the origin, canvas units.
#include <glm/glm.hpp>

#include "engine/object/Geometry.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    /// The point of the rectangle's plane under `screenPoint`, in the rectangle's local
    /// space (inside the rectangle or not). False, and `localPoint` untouched, when the
    /// plane is not in front of the camera (or is seen edge-on).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera,
                                                   glm::vec2& localPoint);
    /// The same point in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera,
                                                   glm::vec3& worldPoint);
    /// Whether the screen point falls inside the rectangle (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera);
    /// A world point's screen position; with a null camera, its x and y.
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint);
    /// The ray through a screen point; with a null camera, the line along +z through (x, y, 0).
    static Ray ScreenPointToRay(const Camera* camera, glm::vec2 screenPoint);
};

} // namespace engine
