#include "core/utilities/XY.h"

#include <unordered_set>

#include <gtest/gtest.h>

using Tessel::Core::XY;

namespace {

TEST(XYTest, HashIsRowStrideArithmeticThatWraps) {
    struct Case {
        XY xy;
        int hash;
    } cases[] = {
        {XY(3, 4), 30000004}, {XY(-1, 0), -10000000},    {XY(0, 0), 0},
        {XY(0, -7), -7},      {XY(215, 0), -2144967296}, // 2150000000 wraps past the largest int
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XY::GetHashCodeByXY(c.xy), c.hash) << c.xy.ToString();
        EXPECT_EQ(c.xy.GetHashCode(), c.hash) << c.xy.ToString();
    }
}

TEST(XYTest, EqualityIgnoresTheCachedHashAndWorksInHashedSets) {
    XY hashed(3, 4);
    (void)hashed.GetHashCode();
    EXPECT_EQ(hashed, XY(3, 4));
    EXPECT_NE(hashed, XY(4, 3));
    std::unordered_set<XY> cells{XY(1, 2), XY(1, 2), XY(2, 1)};
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_TRUE(cells.count(XY(2, 1)));
}

TEST(XYTest, TextAndVectors) {
    EXPECT_EQ(XY(0, 0).ToString(), "(0, 0)");
    EXPECT_EQ(XY(-12, 5).ToString(), "(-12, 5)");
    EXPECT_EQ(XY(2, 7).ToVector2(), glm::vec2(2, 7));
    EXPECT_EQ(XY(2, 7).ToVector3(), glm::vec3(2, 0, 7));
    EXPECT_EQ(XY(2, 7) + XY(-3, 1), XY(-1, 8));
    EXPECT_TRUE(XY::Empty.isEmpty());
    EXPECT_FALSE(XY::zero.isEmpty());
}

TEST(XYTest, AdjacentIsTheFourNeighbourhood) {
    struct Case {
        XY a, b;
        bool adjacent;
    } cases[] = {
        {XY(2, 2), XY(2, 3), true},  {XY(2, 2), XY(1, 2), true},  {XY(2, 2), XY(3, 3), false},
        {XY(2, 2), XY(2, 2), false}, {XY(2, 2), XY(2, 4), false}, {XY(2, 2), XY(4, 2), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a.Adjacent(c.b), c.adjacent) << c.a.ToString() << " " << c.b.ToString();
}

TEST(XYTest, DeltaAndStep) {
    EXPECT_EQ(XY::Delta(XY(0, 0), XY(-2, 3)), XY(2, 3));
    EXPECT_EQ(XY::Step(XY(0, 0), XY(-2, 3)), 5);
    EXPECT_EQ(XY::Step(XY::Empty, XY(1, 1)), -1);
    EXPECT_EQ(XY::Step(XY(1, 1), XY::Empty), -1);
}

TEST(XYTest, SurroundingGoesClockwiseFromBelow) {
    auto around = XY::SurroundingXYs(XY(5, 5));
    std::vector<XY> expected{XY(5, 4), XY(6, 4), XY(6, 5), XY(6, 6), XY(5, 6), XY(4, 6), XY(4, 5), XY(4, 4)};
    EXPECT_EQ(std::vector<XY>(around.begin(), around.end()), expected);
}

TEST(XYTest, GridWalksRowByRow) {
    EXPECT_EQ(XY(0, 0).GetGrid(1, 1, 1), (std::vector<XY>{XY(-1, -1), XY(-1, 0), XY(0, -1), XY(0, 0)}));
    EXPECT_EQ(XY(10, 20).GetGrid(0, 2, 1), (std::vector<XY>{XY(10, 19), XY(10, 20), XY(11, 19), XY(11, 20)}));
    EXPECT_EQ(XY(0, 0).GetGrid(2, 3, 4).size(), 40u);
    EXPECT_TRUE(XY(0, 0).GetGrid(1, -1, 3).empty());
    EXPECT_TRUE(XY(0, 0).GetGrid(1, 1, 0).empty());
}

TEST(XYTest, BoundedGridKeepsMinAndMaxAsAsked) {
    XY centre(0, 0);
    // Full walk: rows -2..1, columns -2..1.
    auto below = centre.GetGrid(2, 2, 2, XY(-1, 0), XY(1, 1), false);
    EXPECT_EQ(below, (std::vector<XY>{XY(-1, 0), XY(0, 0)}));
    auto upTo = centre.GetGrid(2, 2, 2, XY(-1, 0), XY(1, 1), true);
    EXPECT_EQ(upTo, (std::vector<XY>{XY(-1, 0), XY(-1, 1), XY(0, 0), XY(0, 1), XY(1, 0), XY(1, 1)}));
}

} // namespace
