#pragma once
// The command line of the tumbleline executable.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    static constexpr long long MAX_STAGE = 1000000;
    static constexpr long long MAX_ATTEMPTS = 1000000;
    static constexpr long long MAX_WINDOW_SIDE = 16384;
    /// A bot run keeps its last view on screen until then: 60 s of attempt and 60 s more.
    static constexpr double MAX_SCREENSHOT_SECONDS = 120;

    bool help = false;
    bool version = false; ///< --version: print the version (the project's, from CMake) and exit
    bool headless = false;
    int frames = -1; ///< -1: until the game quits
    std::string dataDir;
    bool showProgress = false;
    bool resetProgress = false;
    std::string logFile;
    std::string assets;
    unsigned seed = 0;                 ///< 0: the fixed default headless and offscreen, the clock in a visible window
    std::string stroke;                ///< a named shape the bot draws
    std::string strokeFile;            ///< a JSON file of [x, y] points the bot draws
    int stage = 0;                     ///< with the bot: play this stage on the test store (0: the stored stage)
    int checkFirst = 0, checkLast = 0; ///< --check-levels A-B
    int difficulty = 0;                ///< --difficulty N: random strokes per stage in the level check
    int workers = 0;        ///< --workers N: attempts played at once by the level check (0: one per CPU the process may use)
    std::string csvFile;    ///< --csv FILE: the level check's difficulty figures as CSV
    std::string winnersDir; ///< --save-winners DIR: a winning stroke per stage as DIR/stageN.json
    std::string audioOut;   ///< record the mixed sound into this WAV file
    bool mute = false;      ///< start with music and sounds muted
    bool profile = false;   ///< print a frame profile line when the run ends
    int windowWidth = 540, windowHeight = 960; ///< --window WxH
    bool fullscreen = false;
    float renderScale = 0.0f; ///< --render-scale; 0: the platform's choice
    /// --safe-area T,R,B,L: insets in pixels from the top, right, bottom and left edges, as a notch or a home bar takes.
    struct Insets {
        int top = 0, right = 0, bottom = 0, left = 0;
    } safeArea;
    bool offscreen = false; ///< GL frames with no display (SDL's offscreen driver)
    /// --screenshot FILE --screenshot-at SECONDS, repeatable: game seconds after the attempt's view was made.
    std::vector<std::pair<std::string, double>> screenshots;
    std::string play;       ///< --play CODE|URL: watch a shared run (headless: print its result line)
    bool printCode = false; ///< --print-code: print the share code of each bot attempt before its result
    int attempts = 1;       ///< with the bot: attempts in a row, each started from the result panel's button
    /// --focus-loss S:D: with the bot, lose focus S game seconds after the stroke for D seconds of frames.
    double focusLossAfter = -1, focusLossFor = 0;

    /// Parses argv; on a bad flag or value returns nullopt and sets `why` to one line.
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string& why);
    /// The files and folders the flags name: the asset folder exists and holds
    /// Resources/, the log and audio files can be written. False with `why` set
    /// to one line otherwise. Creates no file that was not there.
    bool CheckPaths(std::string& why) const;
    /// The one-line usage error: the flag, the refused value, why (may be empty) and what it takes.
    static std::string Refusal(const std::string& flag, const std::string& value, const std::string& accepted,
                               const std::string& why = "");
    static const char* Usage();
    /// "tumbleline 1.0.0": the version set once in the top-level CMakeLists.
    static const char* VersionLine();
};
