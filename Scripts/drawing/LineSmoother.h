#pragma once
// Densifies a simplified stroke along a smooth curve through its points: every
// input point is kept, and a gap of length D >= 2·segmentSize gets
// trunc(D / segmentSize) − 1 points from a Catmull–Rom-like Hermite curve per
// coordinate (key i at time i), evenly spaced in curve time.
//
// A gap is cut into at most MAX_SEGMENTS_PER_GAP pieces: points far apart (from
// code rather than a finger) or a tiny segment size would otherwise overflow the
// piece count or insert millions of points. A segment size that is not positive
// and finite inserts nothing.
#include <vector>

#include <glm/glm.hpp>

class LineSmoother {
public:
    LineSmoother() = delete;
    /// Far above a drawn stroke: the drawing area is a few units wide, segments 0.1.
    static constexpr int MAX_SEGMENTS_PER_GAP = 1000;
    static std::vector<glm::vec2> SmoothLine(const std::vector<glm::vec2>& inputPoints, float segmentSize);
    static std::vector<glm::vec3> SmoothLine(const std::vector<glm::vec3>& inputPoints, float segmentSize);
};
