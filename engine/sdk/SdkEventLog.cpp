#include "engine/sdk/SdkEventLog.h"

#include <fstream>
#include <system_error>

#include "engine/data/Log.h"

namespace engine {

void SdkEventLog::SetDirectory(const std::filesystem::path& newDirectory) {
    directory = newDirectory;
    hasReportedFailure = false;
}

void SdkEventLog::Append(const std::string& line) {
    if (directory.empty()) return;
    std::filesystem::path file = directory / FILE_NAME;
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // Opened per event: events are rare, and nothing stays open between frames.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    if (out) out.flush();
    if (out || hasReportedFailure) return;
    hasReportedFailure = true;
    Log::Error("cannot write SDK event file \"", file.string(), "\"",
               ec ? " (" + ec.message() + ")" : std::string(), "; further events stay in memory only");
}

} // namespace engine
