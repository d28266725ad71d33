#include "engine/data/Polyline.h"

#include <cstddef>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

namespace {

template <class V> float SquaredDistanceToSegment(const V& p, const V& a, const V& b) {
    V ab = b - a;
    float lengthSquared = glm::dot(ab, ab);
    if (lengthSquared <= 0.0f) return glm::dot(p - a, p - a);
    float t = glm::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
    V closest = a + ab * t;
    return glm::dot(p - closest, p - closest);
}

template <class V> std::vector<V> SimplifyPoints(const std::vector<V>& points, float tolerance) {
    const std::size_t count = points.size();
    if (count < 3) return points;

    std::vector<char> keep(count, 0);
    keep.front() = keep.back() = 1;
    // Spans still to examine; an explicit stack instead of recursion.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    spans.emplace_back(0, count - 1);
    // Negative tolerances keep everything rather than squaring to a positive.
    const float limit = tolerance < 0.0f ? -1.0f : tolerance * tolerance;

    while (!spans.empty()) {
        auto [first, last] = spans.back();
        spans.pop_back();
        float farthest = -1.0f;
        std::size_t index = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            float d = SquaredDistanceToSegment(points[i], points[first], points[last]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        if (index != first && farthest > limit) {
            keep[index] = 1;
            spans.emplace_back(first, index);
            spans.emplace_back(index, last);
        }
    }

    std::vector<V> result;
    for (std::size_t i = 0; i < count; ++i)
        if (keep[i]) result.push_back(points[i]);
    return result;
}

} // namespace

std::vector<glm::vec2> Polyline::Simplify(const std::vector<glm::vec2>& points, float tolerance) {
    return SimplifyPoints(points, tolerance);
}

} // namespace engine
