#include "engine/data/SubtractiveRandom.h"

#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<int32_t> Sequence(int32_t seed, int count = 20) {
    SubtractiveRandom random(seed);
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Next());
    return values;
}

TEST(SubtractiveRandom, MatchesTheClassicGenerator) {
    EXPECT_EQ(Sequence(0, 3), (std::vector<int32_t>{1559595546, 1755192844, 1649316166}));
    // From an independent implementation of the same algorithm (32-bit wrapping integers).
    EXPECT_EQ(Sequence(12345, 3), (std::vector<int32_t>{143337951, 150666398, 1663795458}));
    // Seeds beyond 161803398 take the wrap-around path of the seeding.
    EXPECT_EQ(Sequence(1000000000, 3), (std::vector<int32_t>{1965755388, 874852998, 527432995}));
    EXPECT_EQ(Sequence(INT_MAX, 3), (std::vector<int32_t>{1559595546, 1755192844, 1649316172}));
}

TEST(SubtractiveRandom, SeedsDecideTheSequence) {
    EXPECT_EQ(Sequence(42), Sequence(42));
    EXPECT_NE(Sequence(42), Sequence(43));
    EXPECT_EQ(Sequence(-5), Sequence(5));
    EXPECT_EQ(Sequence(INT_MIN), Sequence(INT_MAX));
    EXPECT_NE(Sequence(INT_MAX), Sequence(0));
}

TEST(SubtractiveRandom, StaysInItsRanges) {
    SubtractiveRandom random(2024);
    std::set<int32_t> small;
    for (int i = 0; i < 5000; ++i) {
        int32_t any = random.Next();
        EXPECT_GE(any, 0);
        EXPECT_LT(any, SubtractiveRandom::MBIG);
        double unit = random.NextDouble();
        EXPECT_GE(unit, 0.0);
        EXPECT_LT(unit, 1.0);
        int32_t below = random.Next(4);
        small.insert(below);
        int32_t between = random.Next(-3, 2);
        EXPECT_GE(between, -3);
        EXPECT_LT(between, 2);
        int32_t wide = random.Next(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(small, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST(SubtractiveRandom, EveryCallDrawsOneSample) {
    SubtractiveRandom random(77), reference(77);
    EXPECT_EQ(random.Next(10), static_cast<int32_t>(reference.NextDouble() * 10));
    EXPECT_EQ(random.Next(0), 0);
    reference.Next();
    EXPECT_EQ(random.Next(6, 6), 6);
    reference.Next();
    EXPECT_EQ(random.Next(100, 200), 100 + static_cast<int32_t>(reference.NextDouble() * 100));
    EXPECT_EQ(random.Next(), reference.Next());
}

} // namespace
} // namespace engine
