#pragma once
// Densifies a simplified stroke along a smooth curve through its points: every
// input point is kept, and a gap of length D >= 2·segmentSize gets
// trunc(D / segmentSize) − 1 points from a Catmull–Rom-like Hermite curve per
// coordinate (key i at time i), evenly spaced in curve time.
#include <vector>

#include <glm/glm.hpp>

class LineSmoother {
public:
    LineSmoother() = delete;
    static std::vector<glm::vec2> SmoothLine(const std::vector<glm::vec2>& inputPoints, float segmentSize);
    static std::vector<glm::vec3> SmoothLine(const std::vector<glm::vec3>& inputPoints, float segmentSize);
};
