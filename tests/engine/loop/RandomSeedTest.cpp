// Which seed a run's random generator starts from: the one asked for, the clock in
// a visible window (two launches differ), the fixed default everywhere else.
#include <set>

#include <gtest/gtest.h>

#include "engine/data/Random.h"
#include "engine/loop/Application.h"

using engine::Application;
using engine::Random;

TEST(RandomSeed, AskedThenClockInAWindowThenTheFixedDefault) {
    struct Case {
        unsigned asked;
        bool isVisibleWindow;
        unsigned long long ticks;
        unsigned expected; ///< 0: made from the clock
    };
    const Case cases[] = {
        {7, true, 123456789, 7},
        {7, false, 123456789, 7},
        {0, false, 123456789, Random::DEFAULT_SEED},
        {0, false, 987654321, Random::DEFAULT_SEED},
        {0, true, 123456789, 0},
        {0, true, 0, 0},
    };
    for (const Case& c : cases) {
        unsigned seed = Application::RandomSeedFor(c.asked, c.isVisibleWindow, c.ticks);
        EXPECT_NE(seed, 0u);
        if (c.expected)
            EXPECT_EQ(seed, c.expected);
        else
            EXPECT_NE(seed, Random::DEFAULT_SEED);
    }
    // Launches one clock tick apart start from different states.
    std::set<unsigned> seeds;
    for (unsigned long long t = 1'700'000'000'000'000'000ull; t < 1'700'000'000'000'000'100ull; ++t)
        seeds.insert(Application::RandomSeedFor(0, true, t));
    EXPECT_EQ(seeds.size(), 100u);
}

TEST(RandomSeed, AHeadlessApplicationStartsFromTheDefaultOrTheAskedSeed) {
    for (unsigned asked : {0u, 42u}) {
        Application::Settings settings;
        settings.randomSeed = asked;
        float first;
        {
            Application app(settings);
            first = Random::Value();
        }
        Random::InitState(asked ? asked : Random::DEFAULT_SEED);
        EXPECT_EQ(Random::Value(), first) << asked;
    }
}
