#pragma once
// The command line of the tumbleline executable.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    bool help = false;
    bool headless = false;
    int frames = -1;  ///< -1: until the game quits
    std::string dataDir;
    bool showProgress = false;
    bool resetProgress = false;
    std::string logFile;
    std::string assets;
    unsigned seed = 0;  ///< 0: the fixed default headless and offscreen, the clock in a visible window
    std::string stroke;      ///< a named shape the bot draws
    std::string strokeFile;  ///< a JSON file of [x, y] points the bot draws
    int stage = 0;           ///< with the bot: play this stage on the test store (0: the stored stage)
    int checkFirst = 0, checkLast = 0;  ///< --check-levels A-B
    std::string audioOut;  ///< record the mixed sound into this WAV file
    bool mute = false;     ///< start with music and sounds muted
    int windowWidth = 540, windowHeight = 960;  ///< --window WxH
    bool fullscreen = false;
    bool offscreen = false;  ///< GL frames with no display (SDL's offscreen driver)
    /// --screenshot FILE --screenshot-at SECONDS, repeatable: game seconds after the attempt's view was made.
    std::vector<std::pair<std::string, double>> screenshots;
    int attempts = 1;  ///< with the bot: attempts in a row, each started from the result panel's button
    /// --focus-loss S:D: with the bot, lose focus S game seconds after the stroke for D seconds of frames.
    double focusLossAfter = -1, focusLossFor = 0;

    /// Parses argv; on a bad flag or value returns nullopt and sets `error` to one line.
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};
