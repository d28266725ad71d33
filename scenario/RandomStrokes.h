#pragma once
// Seeded random strokes for measuring how hard a stage is: stroke i is always the
// same, on every run and platform, so shares measured today and tomorrow compare.
// Eight families vary length, curvature, closure, size, position and direction:
// nearly straight lines, arcs, closed loops, zigzags, strokes along an edge of the
// area, spirals, scribbles and strokes that fill the area (a big loop or passes back
// and forth); stroke i belongs to family i % 8.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace scenario {

struct RandomStroke {
    std::string family;
    std::vector<glm::vec2> points; ///< normalised drawing-area coordinates, inside [0.05, 0.95]
};

class RandomStrokes {
public:
    /// The family names, in the order of their index (i % 8).
    static const std::vector<std::string>& Families();
    /// Stroke number `index` (0, 1, 2, ...).
    static RandomStroke Make(int index);
};

} // namespace scenario
