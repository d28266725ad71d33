#include "core/timers/TimeFormatter.h"

#include <gtest/gtest.h>

using Tessel::Core::TimeFormatter;
using namespace std::chrono_literals;

namespace {

TEST(TimeFormatterTest, MinutesSecondsAndHundredths) {
    struct Case {
        std::chrono::milliseconds span;
        const char* text;
    } cases[] = {
        {65257ms, "01:05:25"}, {75min, "15:00:00"}, // whole hours are dropped
        {9ms, "00:00:00"},     {10ms, "00:00:01"},        {59min + 59s + 999ms, "59:59:99"},
        {0ms, "00:00:00"},     {-65257ms, "-01:-05:-25"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeFormatter::SpanToString(c.span), c.text) << c.span.count() << " ms";
}

TEST(TimeFormatterTest, OtherDurationsTruncateToMilliseconds) {
    EXPECT_EQ(TimeFormatter::SpanToString(std::chrono::duration<double>(0.009)), "00:00:00");
    EXPECT_EQ(TimeFormatter::SpanToString(std::chrono::duration<double>(65.2579)), "01:05:25");
    EXPECT_EQ(TimeFormatter::SpanToString(2h + 3min), "03:00:00");
}

} // namespace
