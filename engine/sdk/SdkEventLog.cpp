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
    std::error_code sizeError;
    std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    if (!sizeError && size > 0 && size + line.size() + 1 > maxBytes) {
        std::filesystem::path old = file;
        old += OLD_FILE_SUFFIX;
        std::error_code renameError;
        std::filesystem::rename(file, old, renameError); // replaces the older file
        // Unable to rotate (a read-only folder, say): the append below fails as well, or
        // the file keeps growing where nothing else could be done about it.
    }
    // Opened per event: events are rare, and nothing stays open between frames.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    if (out) out.flush();
    if (out || hasReportedFailure) return;
    hasReportedFailure = true;
    Log::Error("cannot write SDK event file \"", file.string(), "\"", ec ? " (" + ec.message() + ")" : std::string(),
               "; further events stay in memory only");
}

} // namespace engine
