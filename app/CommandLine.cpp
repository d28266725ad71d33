#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {
bool ParseInt(const std::string& text, long long minimum, long long maximum, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < minimum || value > maximum) return false;
    out = value;
    return true;
}
} // namespace

const char* CommandLine::Usage() {
    return "usage: tumbleline [options]\n"
           "  --headless            run without a window (null renderer, virtual clock)\n"
           "  --frames N            run N frames, then quit cleanly\n"
           "  --data-dir DIR        where progress is stored (also TUMBLELINE_DATA_DIR;\n"
           "                        default $XDG_DATA_HOME/tumbleline or ~/.local/share/tumbleline)\n"
           "  --show-progress       print the stored progress record and exit\n"
           "  --reset-progress      erase the stored progress, then start from stage 1\n"
           "  --log-file FILE       also write the log to FILE\n"
           "  --assets DIR          the asset folder (holds Resources/; also TUMBLELINE_ASSETS)\n"
           "  --seed N              seed of the random generator (default: fixed headless and offscreen,\n"
           "                        from the clock in a window)\n"
           "  --stroke SHAPE        the bot plays one attempt drawing SHAPE (line, vline, short, circle,\n"
           "                        square, triangle, zigzag, wave, L, U, diagonal, dot)\n"
           "  --stroke-file F       the bot draws the points of F, a JSON array of [x, y] in 0..1\n"
           "  --stage N             with the bot: play stage N on the test store (progress untouched)\n"
           "  --attempts K          with the bot: play K attempts in a row, pressing the result panel's\n"
           "                        button between them; one line per attempt\n"
           "  --focus-loss S:D      with the bot: lose focus S game seconds after the stroke, for D seconds\n"
           "                        of frames, then get it back\n"
           "  --check-levels A-B    play stages A to B with every shape and print who wins\n"
           "  --audio-out FILE      record the mixed sound into the WAV file FILE (any speed, no sound card)\n"
           "  --mute                start with music and sounds muted\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --fullscreen          fill the screen\n"
           "  --offscreen           draw with GL but open no window (no display needed; for screenshots)\n"
           "  --screenshot FILE     write a PNG of the frame to FILE at the time given by the next\n"
           "  --screenshot-at S     ... game seconds after the attempt's view was made (repeatable pairs)\n"
           "  --help                show this text\n";
}

std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "tumbleline: " + arg + " needs a value (see --help)";
                return false;
            }
            out = argv[++i];
            if (out.empty()) {
                error = "tumbleline: " + arg + " needs a non-empty value";
                return false;
            }
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--show-progress") {
            cl.showProgress = true;
        } else if (arg == "--reset-progress") {
            cl.resetProgress = true;
        } else if (arg == "--frames") {
            if (!value(text)) return std::nullopt;
            long long n = 0;
            if (!ParseInt(text, 0, std::numeric_limits<int>::max(), n)) {
                error = "tumbleline: --frames takes a whole number of frames, not \"" + text + "\"";
                return std::nullopt;
            }
            cl.frames = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!value(text)) return std::nullopt;
            long long n = 0;
            if (!ParseInt(text, 1, std::numeric_limits<unsigned>::max(), n)) {
                error = "tumbleline: --seed takes a positive whole number, not \"" + text + "\"";
                return std::nullopt;
            }
            cl.seed = static_cast<unsigned>(n);
        } else if (arg == "--stage") {
            if (!value(text)) return std::nullopt;
            long long n = 0;
            if (!ParseInt(text, 1, 1000000, n)) {
                error = "tumbleline: --stage takes a stage number of 1 or more, not \"" + text + "\"";
                return std::nullopt;
            }
            cl.stage = static_cast<int>(n);
        } else if (arg == "--attempts") {
            if (!value(text)) return std::nullopt;
            long long n = 0;
            if (!ParseInt(text, 1, 1000000, n)) {
                error = "tumbleline: --attempts takes a number of attempts of 1 or more, not \"" + text + "\"";
                return std::nullopt;
            }
            cl.attempts = static_cast<int>(n);
        } else if (arg == "--focus-loss") {
            if (!value(text)) return std::nullopt;
            size_t colon = text.find(':');
            char* endAfter = nullptr;
            char* endFor = nullptr;
            double after = colon == std::string::npos ? -1 : std::strtod(text.substr(0, colon).c_str(), &endAfter);
            std::string forText = colon == std::string::npos ? "" : text.substr(colon + 1);
            double seconds = std::strtod(forText.c_str(), &endFor);
            if (colon == std::string::npos || colon == 0 || forText.empty() || *endAfter != '\0' || *endFor != '\0' ||
                !(after >= 0 && after <= 3600) || !(seconds >= 0 && seconds <= 3600)) {
                error = "tumbleline: --focus-loss takes S:D, game seconds after the stroke and seconds away, like 2:15, not \"" +
                        text + "\"";
                return std::nullopt;
            }
            cl.focusLossAfter = after;
            cl.focusLossFor = seconds;
        } else if (arg == "--check-levels") {
            if (!value(text)) return std::nullopt;
            size_t dash = text.find('-');
            long long a = 0, b = 0;
            if (dash == std::string::npos || !ParseInt(text.substr(0, dash), 1, 1000000, a) ||
                !ParseInt(text.substr(dash + 1), 1, 1000000, b) || b < a) {
                error = "tumbleline: --check-levels takes a range of stages like 1-30, not \"" + text + "\"";
                return std::nullopt;
            }
            cl.checkFirst = static_cast<int>(a);
            cl.checkLast = static_cast<int>(b);
        } else if (arg == "--audio-out") {
            if (!value(cl.audioOut)) return std::nullopt;
        } else if (arg == "--mute") {
            cl.mute = true;
        } else if (arg == "--window") {
            if (!value(text)) return std::nullopt;
            size_t x = text.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(text.substr(0, x), 1, 16384, w) || !ParseInt(text.substr(x + 1), 1, 16384, h)) {
                error = "tumbleline: --window takes a size like 540x960, not \"" + text + "\"";
                return std::nullopt;
            }
            cl.windowWidth = static_cast<int>(w);
            cl.windowHeight = static_cast<int>(h);
        } else if (arg == "--fullscreen") {
            cl.fullscreen = true;
        } else if (arg == "--offscreen") {
            cl.offscreen = true;
        } else if (arg == "--screenshot") {
            if (!value(text)) return std::nullopt;
            cl.screenshots.push_back({text, -1.0});
        } else if (arg == "--screenshot-at") {
            if (!value(text)) return std::nullopt;
            char* end = nullptr;
            double seconds = std::strtod(text.c_str(), &end);
            if (cl.screenshots.empty() || cl.screenshots.back().second >= 0) {
                error = "tumbleline: --screenshot-at follows a --screenshot FILE";
                return std::nullopt;
            }
            if (*end != '\0' || !(seconds >= 0)) {
                error = "tumbleline: --screenshot-at takes seconds of 0 or more, not \"" + text + "\"";
                return std::nullopt;
            }
            cl.screenshots.back().second = seconds;
        } else if (arg == "--stroke") {
            if (!value(cl.stroke)) return std::nullopt;
        } else if (arg == "--stroke-file") {
            if (!value(cl.strokeFile)) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (arg == "--log-file") {
            if (!value(cl.logFile)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(cl.assets)) return std::nullopt;
        } else {
            error = "tumbleline: unknown option \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
    }
    for (auto& shot : cl.screenshots)
        if (shot.second < 0) shot.second = 0;  // a --screenshot without a time: the first frame of the attempt
    if (!cl.screenshots.empty() && cl.headless) {
        error = "tumbleline: screenshots need GL: use --offscreen instead of --headless";
        return std::nullopt;
    }
    if (!cl.stroke.empty() && !cl.strokeFile.empty()) {
        error = "tumbleline: give either --stroke or --stroke-file, not both";
        return std::nullopt;
    }
    if (cl.attempts > 1 && cl.stroke.empty() && cl.strokeFile.empty()) {
        error = "tumbleline: --attempts needs --stroke or --stroke-file (the bot plays them)";
        return std::nullopt;
    }
    if (cl.focusLossAfter >= 0 && cl.stroke.empty() && cl.strokeFile.empty()) {
        error = "tumbleline: --focus-loss needs --stroke or --stroke-file (the bot plays it)";
        return std::nullopt;
    }
    if (cl.stage && cl.stroke.empty() && cl.strokeFile.empty()) {
        error = "tumbleline: --stage needs --stroke or --stroke-file (the bot plays it)";
        return std::nullopt;
    }
    return cl;
}
