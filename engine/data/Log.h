#pragma once
// The one log path of the program.
//
//   engine::Log::Message("COUNT: ", count);
//   engine::Log::Warning("stored record is not JSON: ", why);
//   engine::Log::Error("missing template \"", path, "\"");
//
// Arguments are concatenated as an ostream would print them. Every line goes to
// every installed sink; the terminal sink is installed by default. Tests install
// a CapturingLogSink to assert on the game's own log lines.
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, const std::string& text) = 0;
};

class Log {
public:
    template <class... Args> static void Message(const Args&... args) { Write(LogLevel::Message, Concat(args...)); }
    template <class... Args> static void Warning(const Args&... args) { Write(LogLevel::Warning, Concat(args...)); }
    template <class... Args> static void Error(const Args&... args) { Write(LogLevel::Error, Concat(args...)); }

    static void Write(LogLevel level, const std::string& text);

    /// Adds a sink; the log shares ownership until RemoveSink.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    /// Turns the default terminal sink on or off (tests switch it off to keep output readable).
    static void SetTerminalEnabled(bool enabled);
    /// Messages below this level are not written to the terminal (files and captures get all).
    static void SetTerminalLevel(LogLevel minimum);

    template <class... Args> static std::string Concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

/// Appends every line to a file, prefixed by its level.
class FileLogSink final : public LogSink {
public:
    /// Opens (appending) `path`; IsOpen() tells whether that worked.
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    bool IsOpen() const;
    void Write(LogLevel level, const std::string& text) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

/// Keeps every line in memory; for tests.
class CapturingLogSink final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, const std::string& text) override;
    std::vector<Line> Lines() const;
    /// Lines of `level` that contain `fragment`.
    int Count(LogLevel level, const std::string& fragment) const;
    bool Contains(const std::string& fragment) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

/// Installs a CapturingLogSink for the lifetime of the scope.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    CapturingLogSink& Sink() { return *sink; }
    int Count(LogLevel level, const std::string& fragment) const { return sink->Count(level, fragment); }
    bool Contains(const std::string& fragment) const { return sink->Contains(fragment); }

private:
    std::shared_ptr<CapturingLogSink> sink;
};

} // namespace engine
