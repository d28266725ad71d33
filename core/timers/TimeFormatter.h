#pragma once
// TimeFormatter: durations as "mm:ss:cc" (minutes 0-59, seconds, hundredths).
//
//   using namespace std::chrono_literals;
//   Tessel::Core::TimeFormatter::SpanToString(65257ms);   // "01:05:25"
//   Tessel::Core::TimeFormatter::SpanToString(75min);     // "15:00:00": whole hours are dropped
//
// Each number has at least two digits; negative durations give negative parts
// ("-01:-05:-25"). Durations are truncated to whole milliseconds first.
#include <chrono>
#include <string>

namespace Tessel::Core {

class TimeFormatter {
public:
    static std::string SpanToString(std::chrono::milliseconds span);
    template <class Rep, class Period> static std::string SpanToString(std::chrono::duration<Rep, Period> span) {
        return SpanToString(std::chrono::duration_cast<std::chrono::milliseconds>(span));
    }
};

} // namespace Tessel::Core
