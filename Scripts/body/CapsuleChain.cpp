#include "Scripts/body/CapsuleChain.h"

#include <cstddef>
#include <algorithm>

#include "engine/spline/Spline.h"

namespace {

float SquaredDistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    float lengthSquared = glm::dot(ab, ab);
    glm::vec3 offset = p - a;
    if (lengthSquared <= 0.0f) return glm::dot(offset, offset);
    float t = glm::clamp(glm::dot(offset, ab) / lengthSquared, 0.0f, 1.0f);
    glm::vec3 away = offset - ab * t;
    return glm::dot(away, away);
}

} // namespace

std::vector<ChainLink> CapsuleChain::Links(const engine::spline::Spline& spline, const glm::mat4& toSpace, float tolerance) {
    const auto& nodes = spline.Nodes();
    const auto& curves = spline.Curves();
    const std::size_t count = nodes.size();
    std::vector<ChainLink> links;
    if (count < 2 || curves.size() + 1 != count) return links;

    std::vector<glm::vec3> points(count), middles(count - 1);
    for (std::size_t i = 0; i < count; ++i) points[i] = glm::vec3(toSpace * glm::vec4(nodes[i].position, 1.0f));
    for (std::size_t i = 0; i + 1 < count; ++i) middles[i] = glm::vec3(toSpace * glm::vec4(curves[i].Location(0.5f), 1.0f));

    const float limit = tolerance > 0.0f ? tolerance * tolerance : 0.0f;
    // True when one piece from node `first` to node `last` keeps every node and curve
    // middle between them within the tolerance.
    auto fits = [&](std::size_t first, std::size_t last) {
        const glm::vec3& a = points[first];
        const glm::vec3& b = points[last];
        if (SquaredDistanceToSegment(middles[first], a, b) > limit) return false;
        for (std::size_t i = first + 1; i < last; ++i)
            if (SquaredDistanceToSegment(points[i], a, b) > limit || SquaredDistanceToSegment(middles[i], a, b) > limit)
                return false;
        return true;
    };
    // Greedy, from the first node on: each piece reaches as far as it can. The reach
    // is found by doubling the span until it no longer fits, then halving the gap, so
    // that a long straight run costs a few passes over it, not one per node.
    std::size_t first = 0;
    while (first + 1 < count) {
        std::size_t good = first + 1; // one curve: its own chord, as short as a piece gets
        std::size_t bad = count;      // the first end known not to fit (count: none known)
        for (std::size_t step = 2; good < count - 1; step *= 2) {
            std::size_t last = std::min(first + step, count - 1);
            if (!fits(first, last)) {
                bad = last;
                break;
            }
            good = last;
        }
        while (bad - good > 1 && good < count - 1) {
            std::size_t middle = good + (bad - good) / 2;
            if (fits(first, middle))
                good = middle;
            else
                bad = middle;
        }
        links.push_back({points[first], points[good]});
        first = good;
    }
    return links;
}
