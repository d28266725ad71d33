#include "engine/data/Random.h"

#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/Log.h"

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { saved = Random::GetState(); }
    void TearDown() override { Random::SetState(saved); }
    Random::State saved;
};

std::vector<int> Draws(int count, int min, int max) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::Range(min, max));
    return values;
}

TEST_F(RandomTest, GivesTheSameNumbersOnEveryPlatform) {
    // Reference values from an independent implementation of splitmix64 seeding,
    // xorshift128 and multiply-shift range reduction.
    Random::InitState(1);
    EXPECT_EQ(Draws(8, 0, 10), (std::vector<int>{1, 8, 9, 0, 5, 9, 4, 2}));
}

TEST_F(RandomTest, SeedsAndStatesReplaySequences) {
    Random::InitState(99);
    auto first = Draws(50, -1000, 1000);
    Random::InitState(99);
    EXPECT_EQ(Draws(50, -1000, 1000), first);
    Random::InitState(100);
    EXPECT_NE(Draws(50, -1000, 1000), first);

    Random::InitState(5);
    Random::Range(0, 3);
    Random::State mark = Random::GetState();
    std::vector<float> expected{Random::Value(), Random::Range(-2.0f, 2.0f), static_cast<float>(Random::Range(0, 7))};
    Random::SetState(mark);
    std::vector<float> replayed{Random::Value(), Random::Range(-2.0f, 2.0f), static_cast<float>(Random::Range(0, 7))};
    EXPECT_EQ(replayed, expected);
}

TEST_F(RandomTest, IntRangeExcludesItsUpperBound) {
    Random::InitState(7);
    std::set<int> seen;
    for (int value : Draws(2000, -1, 2)) seen.insert(value);
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));

    for (int value : Draws(1000, INT_MIN, INT_MAX)) EXPECT_LT(value, INT_MAX);

    Random::State before = Random::GetState();
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, -5), 5);
    EXPECT_EQ(Random::GetState(), before); // no draw for an empty range
}

// States whose next output is the smallest and the largest 32-bit value
// (x = 0 cancels the shifted term; w ^ (w >> 19) then gives the output).
const Random::State NEXT_IS_ZERO{0, 1, 1, 0};
const Random::State NEXT_IS_MAX{0, 1, 1, 0xFFFFE000u};

TEST_F(RandomTest, FloatsIncludeBothEnds) {
    Random::SetState(NEXT_IS_ZERO);
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::SetState(NEXT_IS_MAX);
    EXPECT_EQ(Random::Value(), 1.0f);
    Random::SetState(NEXT_IS_ZERO);
    EXPECT_EQ(Random::Range(0.1f, 0.7f), 0.1f);
    Random::SetState(NEXT_IS_MAX);
    EXPECT_EQ(Random::Range(0.1f, 0.7f), 0.7f);
    // The int range of the same extremes stays below max.
    Random::SetState(NEXT_IS_ZERO);
    EXPECT_EQ(Random::Range(0, 10), 0);
    Random::SetState(NEXT_IS_MAX);
    EXPECT_EQ(Random::Range(0, 10), 9);

    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        float value = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
    }
}

TEST_F(RandomTest, RefusesTheAllZeroState) {
    ScopedLogCapture capture;
    Random::SetState(Random::State{});
    EXPECT_NE(Random::GetState(), Random::State{});
    EXPECT_EQ(capture.Count(LogLevel::Warning, "all-zero"), 1);
    std::set<int> seen;
    for (int value : Draws(100, 0, 1000)) seen.insert(value);
    EXPECT_GT(seen.size(), 50u);
}

} // namespace
} // namespace engine
