#include "core/utilities/WeightedLottery.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/Log.h"

using Tessel::Core::WeightedLottery;

namespace {

using Tuples = std::vector<std::pair<float, std::string>>;

std::vector<std::string> Items(const Tuples& tuples) {
    std::vector<std::string> items;
    for (auto& t : tuples) items.push_back(t.second);
    return items;
}

TEST(WeightedLotteryTest, EmptyListWarnsAndDrawsNothing) {
    engine::ScopedLogCapture capture;
    Tuples none;
    EXPECT_TRUE(WeightedLottery::GetList(none, 3, 7).empty());
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Lottery can't choose anything because tuples are empty."), 1);
}

TEST(WeightedLotteryTest, SortsTheCallersListHeaviestFirstEvenForZeroItems) {
    Tuples tuples{{2, "c"}, {5, "a"}, {3, "b"}, {3.000001f, "b2"}};
    EXPECT_TRUE(WeightedLottery::GetList(tuples, 0, 1).empty());
    // Weights closer than 0.00001 count as equal and keep their order.
    EXPECT_EQ(Items(tuples), (std::vector<std::string>{"a", "b", "b2", "c"}));
}

TEST(WeightedLotteryTest, ASeedRepeatsItsDrawAndFollowsTheSubtractiveGenerator) {
    Tuples tuples{{5, "a"}, {3, "b"}, {2, "c"}};
    auto first = WeightedLottery::GetList(tuples, 20, 42);
    auto again = WeightedLottery::GetList(tuples, 20, 42);
    EXPECT_EQ(first, again);
    ASSERT_EQ(first.size(), 20u);

    // Each draw: r = next * total, walked over the sorted weights.
    engine::SubtractiveRandom random(42);
    for (const auto& item : first) {
        float r = static_cast<float>(random.NextDouble() * 10.0);
        std::string expected = r < 5 ? "a" : r < 8 ? "b" : "c";
        EXPECT_EQ(item, expected);
    }
}

TEST(WeightedLotteryTest, DrawsFollowTheWeights) {
    Tuples tuples{{5, "a"}, {3, "b"}, {2, "c"}};
    std::map<std::string, int> counts;
    for (auto& item : WeightedLottery::GetList(tuples, 10000, 3)) ++counts[item];
    EXPECT_NEAR(counts["a"], 5000, 250);
    EXPECT_NEAR(counts["b"], 3000, 250);
    EXPECT_NEAR(counts["c"], 2000, 250);

    counts.clear();
    for (auto& item : WeightedLottery::GetList(tuples, 10000, WeightedLottery::UNSEEDED)) ++counts[item];
    EXPECT_NEAR(counts["a"], 5000, 250);
    EXPECT_NEAR(counts["c"], 2000, 250);
}

TEST(WeightedLotteryTest, WeightsThatCannotBeDrawnEndWithAnErrorInsteadOfLoopingForever) {
    struct Case {
        const char* what;
        Tuples tuples;
    } cases[] = {
        {"all zero", {{0, "a"}, {0, "b"}}},
        {"negative sum", {{-1, "a"}, {-4, "b"}}},
        {"not a number", {{std::nanf(""), "a"}, {1, "b"}}},
        {"infinite", {{INFINITY, "a"}}},
    };
    for (auto& c : cases) {
        for (int seed : {5, WeightedLottery::UNSEEDED}) {
            engine::ScopedLogCapture capture;
            auto drawn = WeightedLottery::GetList(c.tuples, 4, seed);
            EXPECT_TRUE(drawn.empty()) << c.what;
            EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Lottery can't choose anything because the weights add up to"), 1)
                << c.what;
        }
    }
}

} // namespace
