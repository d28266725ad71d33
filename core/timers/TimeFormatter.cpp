#include "core/timers/TimeFormatter.h"

#include <cstdint>
#include <cstdlib>

namespace Tessel::Core {

namespace {
// At least two digits, the sign in front: 5 -> "05", -5 -> "-05", 123 -> "123".
std::string TwoDigits(std::int64_t value) {
    std::string digits = std::to_string(std::llabs(value));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (value < 0 ? "-" : "") + digits;
}
} // namespace

std::string TimeFormatter::SpanToString(std::chrono::milliseconds span) {
    // Integer division and remainder truncate toward zero, so every part of a negative
    // span is negative too.
    std::int64_t ms = span.count();
    std::int64_t minutes = (ms / 60000) % 60;
    std::int64_t seconds = (ms / 1000) % 60;
    std::int64_t hundredths = (ms % 1000) / 10;
    return TwoDigits(minutes) + ":" + TwoDigits(seconds) + ":" + TwoDigits(hundredths);
}

} // namespace Tessel::Core
