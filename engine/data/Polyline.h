#pragma once
// Polyline simplification (Ramer-Douglas-Peucker), for drawn strokes and paths.
//
//   std::vector<glm::vec2> simple = engine::Polyline::Simplify(stroke, 0.05f);
//
// Keeps the first and the last point and every point that lies farther than
// `tolerance` (same units as the points) from the simplified line; the points
// kept are copies of input points, in input order. Distances are measured to the
// segment between the kept neighbours (to the point when that segment has no
// length, as in a closed stroke). Fewer than 3 points are returned unchanged.
// Works without recursion, so very long strokes are fine.
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Polyline {
public:
    static std::vector<glm::vec2> Simplify(const std::vector<glm::vec2>& points, float tolerance);
};

} // namespace engine
