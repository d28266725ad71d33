#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Decimal digits, with a '-' before them only: strtoll alone would also take
/// leading blanks and a '+' ("+5", " 5").
bool ParseInt(const std::string& text, long long minimum, long long maximum, long long& out) {
    size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= first || !IsDigit(text[first])) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < minimum || value > maximum) return false;
    out = value;
    return true;
}

std::string Refused(const std::string& flag, const std::string& value, const std::string& accepted) {
    return CommandLine::Refusal(flag, value, accepted);
}

/// Whether `file` can be opened for writing; when not, `why` holds the system's
/// reason. A file made only to find out is removed again.
bool IsWritable(const std::string& file, std::string& why) {
    std::error_code ec;
    bool existed = std::filesystem::exists(file, ec);
    errno = 0;
    std::FILE* probe = std::fopen(file.c_str(), "ab");
    if (!probe) {
        why = std::strerror(errno ? errno : EACCES);
        return false;
    }
    std::fclose(probe);
    if (!existed) std::filesystem::remove(file, ec);
    return true;
}

std::string Range(const char* what, long long minimum, long long maximum) {
    return std::string(what) + " from " + std::to_string(minimum) + " to " + std::to_string(maximum);
}
} // namespace

std::string CommandLine::Refusal(const std::string& flag, const std::string& value, const std::string& accepted,
                                 const std::string& why) {
    return "tumbleline: " + flag + " \"" + value + "\" is not accepted" + (why.empty() ? "" : " (" + why + ")") + ": it takes " +
           accepted;
}

bool CommandLine::CheckPaths(std::string& why) const {
    if (!assets.empty()) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const char* problem = nullptr;
        if (!fs::exists(assets, ec))
            problem = "no such folder";
        else if (!fs::is_directory(assets, ec))
            problem = "not a folder";
        else if (!fs::is_directory(fs::path(assets) / "Resources", ec))
            problem = "it holds no Resources/ folder";
        if (problem) {
            why = Refusal("--assets", assets, "the asset folder that holds Resources/", problem);
            return false;
        }
    }
    const std::pair<const char*, const std::string*> outputs[] = {{"--log-file", &logFile}, {"--audio-out", &audioOut}};
    for (const auto& [flag, file] : outputs) {
        if (file->empty()) continue;
        std::string problem;
        if (!IsWritable(*file, problem)) {
            why = Refusal(flag, *file, "a file that can be written", problem);
            return false;
        }
    }
    return true;
}

namespace {

/// One flag of the command line: its name, what it takes, its --help text and what it
/// does. The table below is the only list of flags: --help and the manual page are
/// written from it, and Parse reads it.
struct Flag {
    const char* name;
    const char* argument; ///< as --help shows it ("N", "WxH"); nullptr for a switch
    const char* help;     ///< --help's text; '\n' starts a continuation line
    /// What the value must be, for the refusal; for switches unused.
    std::string (*accepted)();
    /// Stores the value (or sets the switch); false when the value is refused.
    bool (*apply)(CommandLine& cl, const std::string& value);
};

template <long long MIN, long long MAX, class T> bool SetInt(T& out, const std::string& value) {
    long long n = 0;
    if (!ParseInt(value, MIN, MAX, n)) return false;
    out = static_cast<T>(n);
    return true;
}

bool SetText(std::string& out, const std::string& value) {
    out = value;
    return true;
}

/// A finite decimal number within [minimum, maximum] (strtod alone also reads "inf" and "nan").
bool ParseSeconds(const std::string& text, double minimum, double maximum, double& out) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < minimum || value > maximum) return false;
    out = value;
    return true;
}

/// Two whole numbers joined by `separator` ("1-30", "540x960"), each within [minimum, maximum].
bool ParsePair(const std::string& text, char separator, long long minimum, long long maximum, long long& a, long long& b) {
    size_t at = text.find(separator);
    return at != std::string::npos && ParseInt(text.substr(0, at), minimum, maximum, a) &&
           ParseInt(text.substr(at + 1), minimum, maximum, b);
}

std::string Fixed(const char* text) { return text; }

const Flag FLAGS[] = {
    {"--headless", nullptr, "run without a window (null renderer, virtual clock)", nullptr,
     [](CommandLine& cl, const std::string&) { return cl.headless = true; }},
    {"--frames", "N", "run N frames, then quit cleanly",
     [] { return Range("a number of frames", 0, std::numeric_limits<int>::max()); },
     [](CommandLine& cl, const std::string& v) { return SetInt<0, std::numeric_limits<int>::max()>(cl.frames, v); }},
    {"--data-dir", "DIR",
     "where progress is stored (also TUMBLELINE_DATA_DIR;\n"
     "default $XDG_DATA_HOME/tumbleline or ~/.local/share/tumbleline)",
     [] { return Fixed("a folder"); }, [](CommandLine& cl, const std::string& v) { return SetText(cl.dataDir, v); }},
    {"--show-progress", nullptr, "print the stored progress record, then the best results per stage, and exit", nullptr,
     [](CommandLine& cl, const std::string&) { return cl.showProgress = true; }},
    {"--reset-progress", nullptr, "erase the stored progress, then start from stage 1", nullptr,
     [](CommandLine& cl, const std::string&) { return cl.resetProgress = true; }},
    {"--log-file", "FILE", "also write the log to FILE", [] { return Fixed("a file to append the log to"); },
     [](CommandLine& cl, const std::string& v) { return SetText(cl.logFile, v); }},
    {"--assets", "DIR", "the asset folder (holds Resources/; also TUMBLELINE_ASSETS)",
     [] { return Fixed("the asset folder that holds Resources/"); },
     [](CommandLine& cl, const std::string& v) { return SetText(cl.assets, v); }},
    {"--seed", "N",
     "seed of the random generator (default: fixed headless and offscreen,\n"
     "from the clock in a window)",
     [] { return Range("a seed", 1, std::numeric_limits<unsigned>::max()); },
     [](CommandLine& cl, const std::string& v) { return SetInt<1, std::numeric_limits<unsigned>::max()>(cl.seed, v); }},
    {"--stroke", "SHAPE",
     "the bot plays one attempt drawing SHAPE (line, vline, short, circle,\n"
     "square, triangle, zigzag, wave, L, U, diagonal, dot)",
     [] { return Fixed("a shape name (see --help)"); },
     [](CommandLine& cl, const std::string& v) { return SetText(cl.stroke, v); }},
    {"--stroke-file", "F",
     "the bot draws the points of F, a JSON array of [x, y] in 0..1, the first inside the area (1 MiB at most)",
     [] { return Fixed("a JSON file of [x, y] points"); },
     [](CommandLine& cl, const std::string& v) { return SetText(cl.strokeFile, v); }},
    {"--play", "CODE|URL",
     "watch a shared run (a code, or a link holding #play=CODE); with\n"
     "--headless print its result line",
     [] { return Fixed("a stroke code or a link holding #play=CODE"); },
     [](CommandLine& cl, const std::string& v) { return SetText(cl.play, v); }},
    {"--print-code", nullptr, "with the bot or --play: print each attempt's share code before its result", nullptr,
     [](CommandLine& cl, const std::string&) { return cl.printCode = true; }},
    {"--stage", "N", "with the bot: play stage N (1 to 1000000) on the test store (progress untouched)",
     [] { return Range("a stage number", 1, CommandLine::MAX_STAGE); },
     [](CommandLine& cl, const std::string& v) { return SetInt<1, CommandLine::MAX_STAGE>(cl.stage, v); }},
    {"--attempts", "K",
     "with the bot: play K attempts in a row, pressing the result panel's\n"
     "button between them; one line per attempt",
     [] { return Range("a number of attempts", 1, CommandLine::MAX_ATTEMPTS); },
     [](CommandLine& cl, const std::string& v) { return SetInt<1, CommandLine::MAX_ATTEMPTS>(cl.attempts, v); }},
    {"--focus-loss", "S:D",
     "with the bot: lose focus S game seconds after the stroke, for D seconds\n"
     "of frames, then get it back",
     [] { return Fixed("S:D, game seconds after the stroke and seconds away, each from 0 to 3600"); },
     [](CommandLine& cl, const std::string& v) {
         size_t colon = v.find(':');
         double after = 0, seconds = 0;
         if (colon == std::string::npos || !ParseSeconds(v.substr(0, colon), 0, 3600, after) ||
             !ParseSeconds(v.substr(colon + 1), 0, 3600, seconds))
             return false;
         cl.focusLossAfter = after;
         cl.focusLossFor = seconds;
         return true;
     }},
    {"--check-levels", "A-B", "play stages A to B with every shape and print who wins",
     [] { return "a range of stages A-B like 1-30, with 1 <= A <= B <= " + std::to_string(CommandLine::MAX_STAGE); },
     [](CommandLine& cl, const std::string& v) {
         long long a = 0, b = 0;
         if (!ParsePair(v, '-', 1, CommandLine::MAX_STAGE, a, b) || b < a) return false;
         cl.checkFirst = static_cast<int>(a);
         cl.checkLast = static_cast<int>(b);
         return true;
     }},
    {"--difficulty", "N",
     "with --check-levels: also play N seeded random strokes per stage\n"
     "and print the share that wins",
     [] { return Range("a whole number", 1, 100000); },
     [](CommandLine& cl, const std::string& v) { return SetInt<1, 100000>(cl.difficulty, v); }},
    {"--csv", "FILE", "with --difficulty: also write the shares to FILE as CSV", [] { return Fixed("a CSV file to write"); },
     [](CommandLine& cl, const std::string& v) { return SetText(cl.csvFile, v); }},
    {"--save-winners", "DIR",
     "with --check-levels: write a stroke that wins each stage to\n"
     "DIR/stageN.json, and one that wins it with every coin to\n"
     "DIR/stageN-stars.json (for --stroke-file)",
     [] { return Fixed("a folder to write stroke files into"); },
     [](CommandLine& cl, const std::string& v) { return SetText(cl.winnersDir, v); }},
    {"--workers", "N", "with --check-levels: attempts played at once (default: one per CPU the process may use)",
     [] { return Range("a whole number", 1, 100000); },
     [](CommandLine& cl, const std::string& v) { return SetInt<1, 100000>(cl.workers, v); }},
    {"--audio-out", "FILE", "record the mixed sound into the WAV file FILE (any speed, no sound card)",
     [] { return Fixed("a WAV file to write"); }, [](CommandLine& cl, const std::string& v) { return SetText(cl.audioOut, v); }},
    {"--mute", nullptr, "start with music and sounds muted", nullptr,
     [](CommandLine& cl, const std::string&) { return cl.mute = true; }},
    {"--profile", nullptr,
     "at the end print one line: frames, first frame time, main-thread CPU\n"
     "per frame (p50, p99), draw calls per frame, peak memory; and on\n"
     "standard error the costliest frames, one line each",
     nullptr, [](CommandLine& cl, const std::string&) { return cl.profile = true; }},
    {"--window", "WxH", "window size in pixels (default 540x960)",
     [] { return "a size WxH like 540x960, each from 1 to " + std::to_string(CommandLine::MAX_WINDOW_SIDE); },
     [](CommandLine& cl, const std::string& v) {
         long long w = 0, h = 0;
         if (!ParsePair(v, 'x', 1, CommandLine::MAX_WINDOW_SIDE, w, h)) return false;
         cl.windowWidth = static_cast<int>(w);
         cl.windowHeight = static_cast<int>(h);
         return true;
     }},
    {"--fullscreen", nullptr, "fill the screen", nullptr,
     [](CommandLine& cl, const std::string&) { return cl.fullscreen = true; }},
    {"--render-scale", "S",
     "draw the 3D image at S (0.25-1) of the window's pixels per axis, UI at full\n"
     "size (default: at most 540x960 scaled pixels)",
     [] { return Fixed("a number from 0.25 to 1 (the 3D image's share of the window's pixels per axis)"); },
     [](CommandLine& cl, const std::string& v) {
         double scale = 0;
         if (!ParseSeconds(v, 0.25, 1.0, scale)) return false;
         cl.renderScale = static_cast<float>(scale);
         return true;
     }},
    {"--safe-area", "T,R,B,L",
     "keep the buttons and texts T, R, B and L pixels in from the top, right,\n"
     "bottom and left edges, as a phone's notch or home bar would (default 0,0,0,0)",
     [] { return "four whole numbers T,R,B,L like 132,0,102,0, each from 0 to " + std::to_string(CommandLine::MAX_WINDOW_SIDE); },
     [](CommandLine& cl, const std::string& v) {
         long long insets[4] = {0, 0, 0, 0};
         size_t from = 0;
         for (int i = 0; i < 4; ++i) {
             size_t comma = i < 3 ? v.find(',', from) : v.size();
             if (comma == std::string::npos ||
                 !ParseInt(v.substr(from, comma - from), 0, CommandLine::MAX_WINDOW_SIDE, insets[i]))
                 return false;
             from = comma + 1;
         }
         cl.safeArea = {static_cast<int>(insets[0]), static_cast<int>(insets[1]), static_cast<int>(insets[2]),
                        static_cast<int>(insets[3])};
         return true;
     }},
    {"--offscreen", nullptr, "draw with GL but open no window (no display needed; for screenshots)", nullptr,
     [](CommandLine& cl, const std::string&) { return cl.offscreen = true; }},
    {"--screenshot", "FILE", "write a PNG of the frame to FILE at the time given by the next",
     [] { return Fixed("a PNG file to write"); },
     [](CommandLine& cl, const std::string& v) {
         cl.screenshots.push_back({v, -1.0});
         return true;
     }},
    {"--screenshot-at", "S", "... game seconds (0 to 120) after the attempt's view was made (repeatable pairs)",
     [] {
         return "game seconds from 0 to " + std::to_string(static_cast<int>(CommandLine::MAX_SCREENSHOT_SECONDS)) +
                ", after a --screenshot FILE";
     },
     [](CommandLine& cl, const std::string& v) {
         double seconds = 0;
         // A shot that never comes (no --screenshot before it, or one that has its time) is refused here.
         if (!ParseSeconds(v, 0, CommandLine::MAX_SCREENSHOT_SECONDS, seconds) || cl.screenshots.empty() ||
             cl.screenshots.back().second >= 0)
             return false;
         cl.screenshots.back().second = seconds;
         return true;
     }},
    {"--version", nullptr, "print the game's version and exit", nullptr,
     [](CommandLine& cl, const std::string&) { return cl.version = true; }},
    {"--help", nullptr, "show this text", nullptr, [](CommandLine& cl, const std::string&) { return cl.help = true; }},
};

const Flag* FindFlag(const std::string& name) {
    if (name == "-h") return FindFlag("--help");
    for (const Flag& flag : FLAGS)
        if (name == flag.name) return &flag;
    return nullptr;
}

std::string MakeUsage() {
    constexpr size_t COLUMN = 24; // where the help text starts
    std::string out = "usage: tumbleline [options]\n";
    for (const Flag& flag : FLAGS) {
        std::string head = std::string("  ") + flag.name + (flag.argument ? std::string(" ") + flag.argument : "");
        head.append(head.size() < COLUMN ? COLUMN - head.size() : 1, ' ');
        std::string help = flag.help;
        size_t start = 0;
        for (bool first = true; start <= help.size(); first = false) {
            size_t end = help.find('\n', start);
            std::string line = help.substr(start, end == std::string::npos ? std::string::npos : end - start);
            out += (first ? head : std::string(COLUMN, ' ')) + line + "\n";
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    return out;
}

/// Whether the flags that only make sense together are given together; when not,
/// `why` names them in one line.
bool AreCombinationsValid(const CommandLine& cl, std::string& why) {
    const bool bot = !cl.stroke.empty() || !cl.strokeFile.empty();
    if (!cl.screenshots.empty() && cl.headless) return why = "screenshots need GL: use --offscreen instead of --headless", false;
    if (!cl.stroke.empty() && !cl.strokeFile.empty()) return why = "give either --stroke or --stroke-file, not both", false;
    if (cl.attempts > 1 && !bot) return why = "--attempts needs --stroke or --stroke-file (the bot plays them)", false;
    if (cl.focusLossAfter >= 0 && !bot) return why = "--focus-loss needs --stroke or --stroke-file (the bot plays it)", false;
    if ((cl.difficulty || cl.workers || !cl.winnersDir.empty()) && cl.checkFirst == 0)
        return why = "--difficulty, --workers and --save-winners need --check-levels A-B", false;
    if (!cl.csvFile.empty() && cl.difficulty == 0) return why = "--csv needs --difficulty N", false;
    if (!cl.play.empty() && (bot || cl.stage || cl.attempts > 1 || cl.focusLossAfter >= 0 || cl.checkFirst)) {
        why = "--play plays the code's own stroke and stage: not with --stroke, --stroke-file, "
              "--stage, --attempts, --focus-loss or --check-levels";
        return false;
    }
    if (cl.printCode && !bot && cl.play.empty()) return why = "--print-code needs --stroke, --stroke-file or --play", false;
    if (cl.stage && !bot) return why = "--stage needs --stroke or --stroke-file (the bot plays it)", false;
    return true;
}

} // namespace

#ifndef TUMBLE_VERSION
#define TUMBLE_VERSION "unknown"
#endif

const char* CommandLine::VersionLine() { return "tumbleline " TUMBLE_VERSION; }

const char* CommandLine::Usage() {
    static const std::string usage = MakeUsage();
    return usage.c_str();
}

std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::string& why) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const Flag* flag = FindFlag(arg);
        if (!flag) {
            why = "tumbleline: unknown option \"" + arg + "\" (see --help)";
            return std::nullopt;
        }
        std::string value;
        if (flag->argument) {
            if (i + 1 >= argc) {
                why = "tumbleline: " + arg + " needs a value: it takes " + flag->accepted();
                return std::nullopt;
            }
            value = argv[++i];
        }
        if ((flag->argument && value.empty()) || !flag->apply(cl, value)) {
            why = Refused(arg, value, flag->accepted());
            return std::nullopt;
        }
    }
    for (auto& shot : cl.screenshots)
        if (shot.second < 0) shot.second = 0; // a --screenshot without a time: the first frame of the attempt
    if (std::string problem; !AreCombinationsValid(cl, problem)) {
        why = "tumbleline: " + problem;
        return std::nullopt;
    }
    return cl;
}
