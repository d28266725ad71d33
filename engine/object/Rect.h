#pragma once
// Rect: an axis-aligned rectangle, x and y its lower-left corner (canvas units in a
// RectTransform, pixels for the Screen's safe area).
#include <glm/glm.hpp>

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; ///< x, y: the lower-left corner
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

} // namespace engine
