#include "engine/data/Polyline.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

using V2 = std::vector<glm::vec2>;

TEST(Polyline, ShortLinesComeBackUnchanged) {
    for (const V2& points : {V2{}, V2{{1, 2}}, V2{{1, 2}, {1, 2}}}) EXPECT_EQ(Polyline::Simplify(points, 10.0f), points);
}

struct Case {
    const char* name;
    V2 points;
    float tolerance;
    V2 expected;
};

class PolylineSimplify : public ::testing::TestWithParam<Case> {};

TEST_P(PolylineSimplify, KeepsTheEndsAndPointsBeyondTolerance) {
    EXPECT_EQ(Polyline::Simplify(GetParam().points, GetParam().tolerance), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolylineSimplify,
    ::testing::Values(Case{"CollinearPointsGo", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 0.0f, {{0, 0}, {3, 3}}},
                      Case{"BumpJustInside", {{0, 0}, {1, 0.5f}, {2, 0}}, 0.5f, {{0, 0}, {2, 0}}},
                      Case{"BumpJustOutside", {{0, 0}, {1, 0.51f}, {2, 0}}, 0.5f, {{0, 0}, {1, 0.51f}, {2, 0}}},
                      // (1, 1) is the farthest point; after splitting there, (3, 0.4) is within tolerance of (1,1)-(4,0).
                      Case{"SplitsAtTheFarthest", {{0, 0}, {1, 1}, {2, 0.5f}, {3, 0.4f}, {4, 0}}, 0.3f, {{0, 0}, {1, 1}, {4, 0}}},
                      // On the infinite line through the ends, but 3 past the segment's end.
                      Case{"OvershootPastTheEnd", {{0, 0}, {4, 0}, {1, 0}}, 1.0f, {{0, 0}, {4, 0}, {1, 0}}},
                      Case{"OvershootBeforeTheStart", {{0, 0}, {-2, 0}, {1, 0}}, 1.0f, {{0, 0}, {-2, 0}, {1, 0}}},
                      // A closed stroke: the segment has no length, so distances are to the point.
                      Case{"ClosedStroke", {{0, 0}, {2, 0}, {2, 0.1f}, {0, 0}}, 1.0f, {{0, 0}, {2, 0.1f}, {0, 0}}},
                      Case{"NegativeToleranceKeepsAll", {{0, 0}, {1, 0}, {2, 0}}, -1.0f, {{0, 0}, {1, 0}, {2, 0}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float t = glm::dot(ab, ab) > 0 ? glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

TEST(Polyline, LongWigglyStrokeStaysWithinTolerance) {
    V2 stroke;
    for (int i = 0; i < 20000; ++i) {
        float t = i * 0.001f;
        stroke.push_back({t + 0.3f * std::sin(7.0f * t), std::sin(t) + 0.05f * std::sin(131.0f * t)});
    }
    const float tolerance = 0.01f;
    V2 simple = Polyline::Simplify(stroke, tolerance);
    ASSERT_GE(simple.size(), 2u);
    ASSERT_LT(simple.size(), stroke.size() / 4);
    EXPECT_EQ(simple.front(), stroke.front());
    EXPECT_EQ(simple.back(), stroke.back());

    // Walk the input: kept points appear in order, and every dropped point lies
    // within tolerance of the kept segment that replaces it.
    size_t next = 1;
    for (size_t i = 1; i < stroke.size(); ++i) {
        if (next < simple.size() && stroke[i] == simple[next]) {
            ++next;
            continue;
        }
        ASSERT_LE(DistanceToSegment(stroke[i], simple[next - 1], simple[next]), tolerance + 1e-6f) << "point " << i;
    }
    EXPECT_EQ(next, simple.size());
}

} // namespace
} // namespace engine
