#pragma once
// The command line of the tumbleline executable.
#include <optional>
#include <string>

struct CommandLine {
    bool help = false;
    bool headless = false;
    int frames = -1;  ///< -1: until the game quits
    std::string dataDir;
    bool showProgress = false;
    bool resetProgress = false;
    std::string logFile;
    std::string assets;
    unsigned seed = 0;  ///< 0: the default seed headless, the clock in a window

    /// Parses argv; on a bad flag or value returns nullopt and sets `error` to one line.
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};
