#include "engine/data/GuardedCall.h"

#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(GuardedCall, AThrowIsReportedOnceWithItsTextAndTheCallerGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> call;
        bool returned;
        const char* logged; // nullptr: nothing
    };
    const Case cases[] = {
        {"returns", [] {}, true, nullptr},
        {"std::exception", [] { throw std::runtime_error("boom"); }, false, "hook of 'A' threw: boom"},
        {"not a std::exception", [] { throw 42; }, false, "hook of 'A' threw: an unknown exception"},
    };
    for (const Case& c : cases) {
        ScopedLogCapture log;
        EXPECT_EQ(LoggedCall(c.call, "hook of '", "A", "'"), c.returned) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Error, "threw"), c.logged ? 1 : 0) << c.name;
        if (c.logged) {
            EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1) << c.name;
        }
    }
}

TEST(GuardedCall, TheFailureHandlerGetsTheTextAndRunsOnlyOnAThrow) {
    std::string seen;
    EXPECT_TRUE(GuardedCall([] {}, [&](const char* what) { seen = what; }));
    EXPECT_EQ(seen, "");
    EXPECT_FALSE(GuardedCall([] { throw std::logic_error("bad state"); }, [&](const char* what) { seen = what; }));
    EXPECT_EQ(seen, "bad state");
}

} // namespace
} // namespace engine
