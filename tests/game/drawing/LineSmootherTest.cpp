// Densifying a stroke: which gaps get points, where, and that every input point stays.
#include <cmath>

#include <gtest/gtest.h>

#include "Scripts/drawing/LineSmoother.h"

namespace {

struct GapCase {
    const char* name;
    float gap;
    int inserted;
};

class LineSmootherGapTest : public ::testing::TestWithParam<GapCase> {};

TEST_P(LineSmootherGapTest, InsertsTruncatedGapOverSegmentMinusOnePoints) {
    const GapCase& c = GetParam();
    std::vector<glm::vec2> in = {{0, 0}, {c.gap, 0}};
    auto out = LineSmoother::SmoothLine(in, 0.1f);
    ASSERT_EQ(static_cast<int>(out.size()), 2 + c.inserted);
    EXPECT_EQ(out.front(), in[0]);
    EXPECT_EQ(out.back(), in[1]);
    // A two-point input comes out on the straight segment, evenly spaced in curve time.
    for (int s = 1; s <= c.inserted; ++s) {
        float t = static_cast<float>(s) / static_cast<float>(c.inserted + 1);
        float u = t, h = (u * u * u - 2 * u * u + u) + (-2 * u * u * u + 3 * u * u) + (u * u * u - u * u);
        EXPECT_NEAR(out[static_cast<size_t>(s)].x, h * c.gap, 1e-5f);
        EXPECT_NEAR(out[static_cast<size_t>(s)].y, 0.0f, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LineSmootherGapTest,
                         ::testing::Values(GapCase{"Short", 0.19f, 0}, GapCase{"TwiceSegment", 0.2f, 1},
                                           GapCase{"Point35", 0.35f, 2}, GapCase{"One", 1.0f, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// Points from code can lie any distance apart: the piece count D / segmentSize was
// converted to int unchecked (undefined beyond the int range).
TEST(LineSmoother, FarGapsAreCutIntoAtMostTheCappedNumberOfPiecesAndBadSizesInsertNothing) {
    const int CAP = LineSmoother::MAX_SEGMENTS_PER_GAP;
    struct Case {
        float gap, segmentSize;
        int inserted;
    } cases[] = {
        {1e12f, 0.1f, CAP - 1}, {3e38f, 1e-30f, CAP - 1}, {150.0f, 0.1f, CAP - 1},  {99.99f, 0.1f, 998},
        {1.0f, 0.0f, 0},        {1.0f, -0.1f, 0},         {1.0f, std::nanf(""), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gap " << c.gap << ", segment " << c.segmentSize);
        std::vector<glm::vec2> in = {{0, 0}, {c.gap, 0}};
        auto out = LineSmoother::SmoothLine(in, c.segmentSize);
        ASSERT_EQ(static_cast<int>(out.size()), 2 + c.inserted);
        EXPECT_EQ(out.back(), in[1]);
        for (size_t i = 1; i < out.size(); ++i) {
            EXPECT_TRUE(std::isfinite(out[i].x)) << i;
            EXPECT_GE(out[i].x, out[i - 1].x) << "inserted points lie between the two input points";
        }
    }
}

TEST(LineSmoother, EmptyAndSinglePointInputs) {
    EXPECT_TRUE(LineSmoother::SmoothLine(std::vector<glm::vec2>{}, 0.1f).empty());
    auto one = LineSmoother::SmoothLine(std::vector<glm::vec2>{{3, 4}}, 0.1f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], glm::vec2(3, 4));
}

TEST(LineSmoother, CurveThroughInnerPointsUsesCatmullRomTangents) {
    // Keys 0 (0,0), 1 (1,1), 2 (2,0): the middle tangent is ((2-0)/2, (0-0)/2) = (1, 0).
    std::vector<glm::vec2> in = {{0, 0}, {1, 1}, {2, 0}};
    auto out = LineSmoother::SmoothLine(in, 0.5f); // gaps of 1.414: K = 2, one point each at time i + 0.5
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[2], in[1]);
    EXPECT_EQ(out[4], in[2]);
    // y between keys 0 and 1 at u = 0.5: a = 0, b = 1, ta = 1 (end slope), tb = 0.
    float u = 0.5f;
    float y = (u * u * u - 2 * u * u + u) * 1.0f + (-2 * u * u * u + 3 * u * u) * 1.0f;
    EXPECT_NEAR(out[1].y, y, 1e-6f);
    EXPECT_NEAR(out[3].x, 1.5f, 1e-6f) << "symmetric x keys stay linear";
}

TEST(LineSmoother, ThreeDimensionalFormMeasuresInThreeDimensions) {
    std::vector<glm::vec3> in = {{0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(LineSmoother::SmoothLine(in, 0.1f).size(), 11u);
}

} // namespace
