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

/// Empty when `file` can be opened for writing, else the system's reason. A file
/// made only to find out is removed again.
std::string WhyNotWritable(const std::string& file) {
    std::error_code ec;
    bool existed = std::filesystem::exists(file, ec);
    errno = 0;
    std::FILE* probe = std::fopen(file.c_str(), "ab");
    if (!probe) return std::strerror(errno ? errno : EACCES);
    std::fclose(probe);
    if (!existed) std::filesystem::remove(file, ec);
    return {};
}

std::string Range(const char* what, long long minimum, long long maximum) {
    return std::string(what) + " from " + std::to_string(minimum) + " to " + std::to_string(maximum);
}
} // namespace

std::string CommandLine::Refusal(const std::string& flag, const std::string& value, const std::string& accepted,
                                 const std::string& why) {
    return "tumbleline: " + flag + " \"" + value + "\" is not accepted" + (why.empty() ? "" : " (" + why + ")") +
           ": it takes " + accepted;
}

bool CommandLine::CheckPaths(std::string& error) const {
    if (!assets.empty()) {
        namespace fs = std::filesystem;
        std::error_code ec;
        const char* why = nullptr;
        if (!fs::exists(assets, ec))
            why = "no such folder";
        else if (!fs::is_directory(assets, ec))
            why = "not a folder";
        else if (!fs::is_directory(fs::path(assets) / "Resources", ec))
            why = "it holds no Resources/ folder";
        if (why) {
            error = Refusal("--assets", assets, "the asset folder that holds Resources/", why);
            return false;
        }
    }
    const std::pair<const char*, const std::string*> outputs[] = {{"--log-file", &logFile}, {"--audio-out", &audioOut}};
    for (const auto& [flag, file] : outputs) {
        if (file->empty()) continue;
        std::string why = WhyNotWritable(*file);
        if (!why.empty()) {
            error = Refusal(flag, *file, "a file that can be written", why);
            return false;
        }
    }
    return true;
}

const char* CommandLine::Usage() {
    return "usage: tumbleline [options]\n"
           "  --headless            run without a window (null renderer, virtual clock)\n"
           "  --frames N            run N frames, then quit cleanly\n"
           "  --data-dir DIR        where progress is stored (also TUMBLELINE_DATA_DIR;\n"
           "                        default $XDG_DATA_HOME/tumbleline or ~/.local/share/tumbleline)\n"
           "  --show-progress       print the stored progress record, then the best results per stage, and exit\n"
           "  --reset-progress      erase the stored progress, then start from stage 1\n"
           "  --log-file FILE       also write the log to FILE\n"
           "  --assets DIR          the asset folder (holds Resources/; also TUMBLELINE_ASSETS)\n"
           "  --seed N              seed of the random generator (default: fixed headless and offscreen,\n"
           "                        from the clock in a window)\n"
           "  --stroke SHAPE        the bot plays one attempt drawing SHAPE (line, vline, short, circle,\n"
           "                        square, triangle, zigzag, wave, L, U, diagonal, dot)\n"
           "  --stroke-file F       the bot draws the points of F, a JSON array of [x, y] in 0..1 (a file of 1 MiB at most)\n"
           "  --play CODE|URL       watch a shared run (a code, or a link holding #play=CODE); with\n"
           "                        --headless print its result line\n"
           "  --print-code          with the bot or --play: print each attempt's share code before its result\n"
           "  --stage N             with the bot: play stage N (1 to 1000000) on the test store (progress untouched)\n"
           "  --attempts K          with the bot: play K attempts in a row, pressing the result panel's\n"
           "                        button between them; one line per attempt\n"
           "  --focus-loss S:D      with the bot: lose focus S game seconds after the stroke, for D seconds\n"
           "                        of frames, then get it back\n"
           "  --check-levels A-B    play stages A to B with every shape and print who wins\n"
           "  --difficulty N        with --check-levels: also play N seeded random strokes per stage\n"
           "                        and print the share that wins\n"
           "  --csv FILE            with --difficulty: also write the shares to FILE as CSV\n"
           "  --save-winners DIR    with --check-levels: write a stroke that wins each stage to\n"
           "                        DIR/stageN.json, and one that wins it with every coin to\n"
           "                        DIR/stageN-stars.json (for --stroke-file)\n"
           "  --workers N           with --check-levels: attempts played at once (default: one per CPU the process may use)\n"
           "  --audio-out FILE      record the mixed sound into the WAV file FILE (any speed, no sound card)\n"
           "  --mute                start with music and sounds muted\n"
           "  --profile             at the end print one line: frames, first frame time, main-thread CPU\n"
           "                        per frame (p50, p99), draw calls per frame, peak memory; and on\n"
           "                        standard error the costliest frames, one line each\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --fullscreen          fill the screen\n"
           "  --render-scale S      draw the 3D image at S (0.25-1) of the window's pixels per axis, UI at full\n"
           "                        size (default: at most 540x960 scaled pixels)\n"
           "  --offscreen           draw with GL but open no window (no display needed; for screenshots)\n"
           "  --screenshot FILE     write a PNG of the frame to FILE at the time given by the next\n"
           "  --screenshot-at S     ... game seconds (0 to 120) after the attempt's view was made (repeatable pairs)\n"
           "  --help                show this text\n";
}

std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // `accepted` says what the flag takes, for the message when the value is missing.
        auto value = [&](std::string& out, const std::string& accepted) {
            if (i + 1 >= argc) {
                error = "tumbleline: " + arg + " needs a value: it takes " + accepted;
                return false;
            }
            out = argv[++i];
            if (out.empty()) {
                error = Refused(arg, out, accepted);
                return false;
            }
            return true;
        };
        std::string text;
        // A whole number within [minimum, maximum] into `out`.
        auto number = [&](const char* what, long long minimum, long long maximum, long long& out) {
            std::string accepted = Range(what, minimum, maximum);
            if (!value(text, accepted)) return false;
            if (ParseInt(text, minimum, maximum, out)) return true;
            error = Refused(arg, text, accepted);
            return false;
        };
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--show-progress") {
            cl.showProgress = true;
        } else if (arg == "--reset-progress") {
            cl.resetProgress = true;
        } else if (arg == "--frames") {
            long long n = 0;
            if (!number("a number of frames", 0, std::numeric_limits<int>::max(), n)) return std::nullopt;
            cl.frames = static_cast<int>(n);
        } else if (arg == "--seed") {
            long long n = 0;
            if (!number("a seed", 1, std::numeric_limits<unsigned>::max(), n)) return std::nullopt;
            cl.seed = static_cast<unsigned>(n);
        } else if (arg == "--stage") {
            long long n = 0;
            if (!number("a stage number", 1, MAX_STAGE, n)) return std::nullopt;
            cl.stage = static_cast<int>(n);
        } else if (arg == "--attempts") {
            long long n = 0;
            if (!number("a number of attempts", 1, MAX_ATTEMPTS, n)) return std::nullopt;
            cl.attempts = static_cast<int>(n);
        } else if (arg == "--focus-loss") {
            const std::string accepted = "S:D, game seconds after the stroke and seconds away, each from 0 to 3600";
            if (!value(text, accepted)) return std::nullopt;
            size_t colon = text.find(':');
            char* endAfter = nullptr;
            char* endFor = nullptr;
            double after = colon == std::string::npos ? -1 : std::strtod(text.substr(0, colon).c_str(), &endAfter);
            std::string forText = colon == std::string::npos ? "" : text.substr(colon + 1);
            double seconds = std::strtod(forText.c_str(), &endFor);
            if (colon == std::string::npos || colon == 0 || forText.empty() || *endAfter != '\0' || *endFor != '\0' ||
                !(after >= 0 && after <= 3600) || !(seconds >= 0 && seconds <= 3600)) {
                error = Refused(arg, text, accepted);
                return std::nullopt;
            }
            cl.focusLossAfter = after;
            cl.focusLossFor = seconds;
        } else if (arg == "--check-levels") {
            std::string accepted = "a range of stages A-B like 1-30, with 1 <= A <= B <= " + std::to_string(MAX_STAGE);
            if (!value(text, accepted)) return std::nullopt;
            size_t dash = text.find('-');
            long long a = 0, b = 0;
            if (dash == std::string::npos || !ParseInt(text.substr(0, dash), 1, MAX_STAGE, a) ||
                !ParseInt(text.substr(dash + 1), 1, MAX_STAGE, b) || b < a) {
                error = Refused(arg, text, accepted);
                return std::nullopt;
            }
            cl.checkFirst = static_cast<int>(a);
            cl.checkLast = static_cast<int>(b);
        } else if (arg == "--difficulty" || arg == "--workers") {
            long long n = 0;
            if (!number("a whole number", 1, 100000, n)) return std::nullopt;
            (arg == "--difficulty" ? cl.difficulty : cl.workers) = static_cast<int>(n);
        } else if (arg == "--csv") {
            if (!value(cl.csvFile, "a CSV file to write")) return std::nullopt;
        } else if (arg == "--save-winners") {
            if (!value(cl.winnersDir, "a folder to write stroke files into")) return std::nullopt;
        } else if (arg == "--audio-out") {
            if (!value(cl.audioOut, "a WAV file to write")) return std::nullopt;
        } else if (arg == "--mute") {
            cl.mute = true;
        } else if (arg == "--profile") {
            cl.profile = true;
        } else if (arg == "--window") {
            std::string accepted = "a size WxH like 540x960, each from 1 to " + std::to_string(MAX_WINDOW_SIDE);
            if (!value(text, accepted)) return std::nullopt;
            size_t x = text.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(text.substr(0, x), 1, MAX_WINDOW_SIDE, w) ||
                !ParseInt(text.substr(x + 1), 1, MAX_WINDOW_SIDE, h)) {
                error = Refused(arg, text, accepted);
                return std::nullopt;
            }
            cl.windowWidth = static_cast<int>(w);
            cl.windowHeight = static_cast<int>(h);
        } else if (arg == "--fullscreen") {
            cl.fullscreen = true;
        } else if (arg == "--render-scale") {
            const std::string accepted = "a number from 0.25 to 1 (the 3D image's share of the window's pixels per axis)";
            if (!value(text, accepted)) return std::nullopt;
            char* end = nullptr;
            double scale = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(scale) || scale < 0.25 || scale > 1.0) {
                error = Refused(arg, text, accepted);
                return std::nullopt;
            }
            cl.renderScale = static_cast<float>(scale);
        } else if (arg == "--offscreen") {
            cl.offscreen = true;
        } else if (arg == "--screenshot") {
            if (!value(text, "a PNG file to write")) return std::nullopt;
            cl.screenshots.push_back({text, -1.0});
        } else if (arg == "--screenshot-at") {
            std::string accepted = "game seconds from 0 to " + std::to_string(static_cast<int>(MAX_SCREENSHOT_SECONDS)) +
                                   ", after a --screenshot FILE";
            if (!value(text, accepted)) return std::nullopt;
            char* end = nullptr;
            double seconds = std::strtod(text.c_str(), &end);
            // strtod also reads "inf" and "nan": a shot that never comes must be refused here.
            if (*end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > MAX_SCREENSHOT_SECONDS ||
                cl.screenshots.empty() || cl.screenshots.back().second >= 0) {
                error = Refused(arg, text, accepted);
                return std::nullopt;
            }
            cl.screenshots.back().second = seconds;
        } else if (arg == "--stroke") {
            if (!value(cl.stroke, "a shape name (see --help)")) return std::nullopt;
        } else if (arg == "--play") {
            if (!value(cl.play, "a stroke code or a link holding #play=CODE")) return std::nullopt;
        } else if (arg == "--print-code") {
            cl.printCode = true;
        } else if (arg == "--stroke-file") {
            if (!value(cl.strokeFile, "a JSON file of [x, y] points")) return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(cl.dataDir, "a folder")) return std::nullopt;
        } else if (arg == "--log-file") {
            if (!value(cl.logFile, "a file to append the log to")) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(cl.assets, "the asset folder that holds Resources/")) return std::nullopt;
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
    if ((cl.difficulty || cl.workers || !cl.winnersDir.empty()) && cl.checkFirst == 0) {
        error = "tumbleline: --difficulty, --workers and --save-winners need --check-levels A-B";
        return std::nullopt;
    }
    if (!cl.csvFile.empty() && cl.difficulty == 0) {
        error = "tumbleline: --csv needs --difficulty N";
        return std::nullopt;
    }
    if (!cl.play.empty() && (!cl.stroke.empty() || !cl.strokeFile.empty() || cl.stage || cl.attempts > 1 ||
                             cl.focusLossAfter >= 0 || cl.checkFirst)) {
        error = "tumbleline: --play plays the code's own stroke and stage: not with --stroke, --stroke-file, "
                "--stage, --attempts, --focus-loss or --check-levels";
        return std::nullopt;
    }
    if (cl.printCode && cl.stroke.empty() && cl.strokeFile.empty() && cl.play.empty()) {
        error = "tumbleline: --print-code needs --stroke, --stroke-file or --play";
        return std::nullopt;
    }
    if (cl.stage && cl.stroke.empty() && cl.strokeFile.empty()) {
        error = "tumbleline: --stage needs --stroke or --stroke-file (the bot plays it)";
        return std::nullopt;
    }
    return cl;
}
