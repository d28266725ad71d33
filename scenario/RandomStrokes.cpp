#include "scenario/RandomStrokes.h"

#include <algorithm>
#include <cmath>

#include "engine/data/SubtractiveRandom.h"
#include "engine/math/FloatMath.h"

namespace scenario {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float MARGIN = 0.05f;

struct Draw {
    engine::SubtractiveRandom random;
    explicit Draw(int seed) : random(seed) {}
    float Between(float a, float b) { return a + (b - a) * static_cast<float>(random.NextDouble()); }
};

/// Fits the points into [MARGIN, 1 - MARGIN] by scaling them about `centre` when they
/// stick out, so that a big stroke stays big but is never clipped by the area's edge.
void FitInside(std::vector<glm::vec2>& points, glm::vec2 centre) {
    float scale = 1;
    for (auto& p : points)
        for (int axis = 0; axis < 2; ++axis) {
            float d = p[axis] - centre[axis];
            float room = d > 0 ? (1 - MARGIN) - centre[axis] : centre[axis] - MARGIN;
            if (std::fabs(d) > room && std::fabs(d) > 0) scale = std::min(scale, room / std::fabs(d));
        }
    for (auto& p : points) p = centre + (p - centre) * scale;
}

/// Samples a path that turns by `turn` radians in total, evenly, over `length`.
std::vector<glm::vec2> Arc(glm::vec2 start, float heading, float length, float turn, int count) {
    std::vector<glm::vec2> out;
    glm::vec2 p = start;
    float step = length / static_cast<float>(count - 1);
    float dTurn = turn / static_cast<float>(count - 1);
    for (int k = 0; k < count; ++k) {
        out.push_back(p);
        p += step * glm::vec2(engine::math::Cos(heading), engine::math::Sin(heading));
        heading += dTurn;
    }
    return out;
}

glm::vec2 Centroid(const std::vector<glm::vec2>& points) {
    glm::vec2 sum(0);
    for (auto& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

} // namespace

const std::vector<std::string>& RandomStrokes::Families() {
    static const std::vector<std::string> families = {"line", "arc", "loop", "zigzag", "edge", "spiral", "scribble", "fill"};
    return families;
}

RandomStroke RandomStrokes::Make(int index) {
    Draw d(7919 * index + 17);
    RandomStroke stroke;
    const int family = index % static_cast<int>(Families().size());
    stroke.family = Families()[static_cast<size_t>(family)];
    glm::vec2 centre(d.Between(0.3f, 0.7f), d.Between(0.3f, 0.7f));
    float size = d.Between(0.15f, 0.85f);
    float heading = d.Between(0, 2 * PI);
    int count = static_cast<int>(d.Between(20, 70));
    std::vector<glm::vec2> points;
    bool isPlaced = false; // true: the points are where they belong, not to be moved to `centre`
    switch (family) {
    case 0: { // nearly straight: a slight bend at most
        points = Arc({0, 0}, heading, size, d.Between(-0.5f, 0.5f), count);
        break;
    }
    case 1: { // an arc turning a quarter to most of a circle
        float turn = d.Between(0.5f, 1.7f) * PI * (d.random.Next(2) ? 1.0f : -1.0f);
        points = Arc({0, 0}, heading, size * 1.3f, turn, count);
        break;
    }
    case 2: { // a closed or nearly closed loop, round or squashed, wobbly or smooth
        float aspect = d.Between(0.4f, 1.0f);
        float gap = d.Between(0, 0.15f);
        float wobble = d.Between(0, 0.15f);
        int lobes = 2 + d.random.Next(4);
        float radius = size * 0.5f;
        for (int k = 0; k < count; ++k) {
            float t = (1 - gap) * 2 * PI * static_cast<float>(k) / static_cast<float>(count - 1);
            float r = radius * (1 + wobble * engine::math::Sin(lobes * t));
            glm::vec2 local(r * engine::math::Cos(t), r * aspect * engine::math::Sin(t));
            float c = engine::math::Cos(heading), s = engine::math::Sin(heading);
            points.push_back({local.x * c - local.y * s, local.x * s + local.y * c});
        }
        break;
    }
    case 4: { // along one of the area's edges, close to it, either way
        int edge = d.random.Next(4);
        float inset = d.Between(MARGIN, 0.15f);
        float length = d.Between(0.3f, 0.9f);
        float from = d.Between(MARGIN, 1 - MARGIN - length);
        float bend = d.Between(-0.04f, 0.04f);
        bool isBackwards = d.random.Next(2) != 0;
        for (int k = 0; k < count; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(count - 1);
            if (isBackwards) t = 1 - t;
            float along = from + length * t;
            float across = inset + bend * engine::math::Sin(PI * t); // a slight bow away from the edge
            across = std::max(MARGIN, across);
            glm::vec2 p =
                edge < 2 ? glm::vec2(along, edge == 0 ? across : 1 - across) : glm::vec2(edge == 2 ? across : 1 - across, along);
            points.push_back(p);
        }
        isPlaced = true;
        break;
    }
    case 5: { // a spiral of one and a half to three turns, outward or inward
        float turns = d.Between(1.5f, 3.0f);
        float sense = d.random.Next(2) ? 1.0f : -1.0f;
        bool isInward = d.random.Next(2) != 0;
        int n = count + 30;
        for (int k = 0; k < n; ++k) {
            float t = static_cast<float>(isInward ? n - 1 - k : k) / static_cast<float>(n - 1);
            float angle = heading + sense * 2 * PI * turns * t;
            float r = size * 0.5f * (0.08f + 0.92f * t);
            points.push_back({r * engine::math::Cos(angle), r * engine::math::Sin(angle)});
        }
        break;
    }
    case 6: { // a scribble: a wandering path that turns hard and often
        float step = size / static_cast<float>(count) * 2.5f;
        glm::vec2 p(0);
        float h = heading;
        for (int k = 0; k < count; ++k) {
            points.push_back(p);
            if (k % 3 == 0) h += d.Between(-2.2f, 2.2f);
            p += step * glm::vec2(engine::math::Cos(h), engine::math::Sin(h));
        }
        break;
    }
    case 7: { // filling the area: a big loop, or passes back and forth across it
        float extent = d.Between(0.7f, 0.9f);
        if (d.random.Next(2)) {
            float aspect = d.Between(0.7f, 1.0f);
            for (int k = 0; k < count; ++k) {
                float t = 2 * PI * static_cast<float>(k) / static_cast<float>(count - 1);
                points.push_back(
                    {extent * 0.5f * engine::math::Cos(t + heading), extent * 0.5f * aspect * engine::math::Sin(t + heading)});
            }
        } else {
            int passes = 3 + d.random.Next(4);
            bool isAcross = d.random.Next(2) != 0;
            int perPass = std::max(5, count / passes);
            for (int k = 0; k < passes; ++k) {
                float across = -extent / 2 + extent * static_cast<float>(k) / static_cast<float>(passes - 1);
                for (int j = 0; j < perPass; ++j) {
                    float along = -extent / 2 + extent * static_cast<float>(j) / static_cast<float>(perPass - 1);
                    if (k % 2) along = -along;
                    points.push_back(isAcross ? glm::vec2(along, across) : glm::vec2(across, along));
                }
            }
        }
        centre = glm::vec2(0.5f);
        break;
    }
    default: { // a zigzag of three to six straight legs
        int legs = 3 + d.random.Next(4);
        float legLength = size / static_cast<float>(legs) * 1.6f;
        float zig = d.Between(0.4f, 1.3f);
        std::vector<glm::vec2> corners = {{0, 0}};
        for (int k = 0; k < legs; ++k) {
            float h = heading + (k % 2 ? -zig : zig) + d.Between(-0.3f, 0.3f);
            corners.push_back(corners.back() + legLength * glm::vec2(engine::math::Cos(h), engine::math::Sin(h)));
        }
        int perLeg = std::max(4, count / legs);
        for (size_t k = 0; k + 1 < corners.size(); ++k)
            for (int j = 0; j < perLeg; ++j)
                points.push_back(corners[k] + (corners[k + 1] - corners[k]) * (static_cast<float>(j) / perLeg));
        points.push_back(corners.back());
        break;
    }
    }
    if (!isPlaced) {
        glm::vec2 offset = centre - Centroid(points);
        for (auto& p : points) p += offset;
        FitInside(points, centre);
    }
    stroke.points = std::move(points);
    return stroke;
}

} // namespace scenario
