#include "engine/data/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool terminalEnabled = true;
    LogLevel terminalLevel = LogLevel::Message;
};

LogState& State() {
    static LogState state;
    return state;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Message: return "message";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, const std::string& text) {
    LogState& state = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool toTerminal = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        sinks = state.sinks;
        toTerminal = state.terminalEnabled && level >= state.terminalLevel;
    }
    if (toTerminal) {
        // Every level goes to stderr: stdout carries only what a command prints as its result.
        if (level == LogLevel::Message)
            std::fprintf(stderr, "%s\n", text.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    }
    for (auto& sink : sinks) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetTerminalEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().terminalEnabled = enabled;
}

void Log::SetTerminalLevel(LogLevel minimum) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().terminalLevel = minimum;
}

struct FileLogSink::Impl {
    std::ofstream out;
};

FileLogSink::FileLogSink(const std::string& path) : impl(std::make_unique<Impl>()) { impl->out.open(path, std::ios::app); }

FileLogSink::~FileLogSink() = default;

bool FileLogSink::IsOpen() const { return impl->out.is_open(); }

void FileLogSink::Write(LogLevel level, const std::string& text) {
    if (!impl->out) return;
    impl->out << '[' << LogLevelName(level) << "] " << text << '\n';
    impl->out.flush();
}

void CapturingLogSink::Write(LogLevel level, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back({level, text});
}

std::vector<CapturingLogSink::Line> CapturingLogSink::Lines() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
}

int CapturingLogSink::Count(LogLevel level, const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mutex);
    int count = 0;
    for (auto& line : lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos) ++count;
    return count;
}

bool CapturingLogSink::Contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& line : lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void CapturingLogSink::Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    lines.clear();
}

ScopedLogCapture::ScopedLogCapture() : sink(std::make_shared<CapturingLogSink>()) { Log::AddSink(sink); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink); }

} // namespace engine
