#include "core/utilities/EnumerableExtensions.h"

#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

using Tessel::Core::EnumerableExtensions;

namespace {

TEST(EnumerableExtensionsTest, RandomPickOfAnEmptyListIsTheDefault) {
    std::vector<std::string> none;
    std::vector<int*> pointers;
    engine::SubtractiveRandom random(1);
    EXPECT_EQ(EnumerableExtensions::RandomPick(none), "");
    EXPECT_EQ(EnumerableExtensions::RandomPick(pointers, random), nullptr);
}

TEST(EnumerableExtensionsTest, SeededPickIndexesWithNext) {
    std::vector<int> list{10, 20, 30, 40, 50};
    engine::SubtractiveRandom a(99), b(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(EnumerableExtensions::RandomPick(list, a), list[b.Next(5)]);
}

TEST(EnumerableExtensionsTest, GlobalPickReachesEveryElement) {
    engine::Random::InitState(11);
    std::vector<char> list{'a', 'b', 'c'};
    std::map<char, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[EnumerableExtensions::RandomPick(list)];
    for (char c : list) EXPECT_NEAR(seen[c], 1000, 120) << c;
}

// Each order of a shuffled list appears with the same frequency.
template <class Shuffle> std::map<std::string, int> Orders(const std::string& start, int trials, Shuffle shuffle) {
    std::map<std::string, int> orders;
    for (int i = 0; i < trials; ++i) {
        std::string s = start;
        shuffle(s);
        ++orders[s];
    }
    return orders;
}

TEST(EnumerableExtensionsTest, ShuffleGivesEveryOrderEqually) {
    engine::Random::InitState(12);
    auto two = Orders("ab", 4000, [](std::string& s) {
        std::vector<char> v(s.begin(), s.end());
        EnumerableExtensions::Shuffle(v);
        s.assign(v.begin(), v.end());
    });
    EXPECT_EQ(two.size(), 2u);
    EXPECT_NEAR(two["ab"], 2000, 150);

    auto three = Orders("abc", 12000, [](std::string& s) {
        std::array<char, 3> a{s[0], s[1], s[2]};
        EnumerableExtensions::Shuffle(a);
        s.assign(a.begin(), a.end());
    });
    ASSERT_EQ(three.size(), 6u);
    for (auto& [order, count] : three) EXPECT_NEAR(count, 2000, 200) << order;
}

TEST(EnumerableExtensionsTest, ShuffleKeepsTheElementsAndLeavesShortListsAlone) {
    std::vector<int> many(50);
    for (int i = 0; i < 50; ++i) many[i] = i;
    EnumerableExtensions::Shuffle(many);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[i], i);

    std::vector<int> one{7}, none;
    int plain[1] = {3};
    EnumerableExtensions::Shuffle(one);
    EnumerableExtensions::Shuffle(none);
    EnumerableExtensions::Shuffle(plain);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(plain[0], 3);
}

} // namespace
