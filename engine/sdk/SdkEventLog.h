#pragma once
// The local event file shared by the SDK stand-ins: each event is one compact
// JSON line appended to <directory>/sdk-events.jsonl, so a run can be checked
// afterwards. Used by SocialSdk and AnalyticsSdk; game code does not need it.
//
//   engine::SdkEventLog log;
//   log.SetDirectory(dataDir);                    // empty: no file
//   log.Append(R"({"sdk":"social","event":"activate_app"})");
//
// The file never grows past MAX_FILE_BYTES: the event that would take it over
// first renames it to sdk-events.jsonl.1 (replacing the older one), so at most
// the current and one old file are kept.
//
// A failed write is logged as an error once (until the directory changes); it never throws.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class SdkEventLog {
public:
    static constexpr const char* FILE_NAME = "sdk-events.jsonl";
    static constexpr const char* OLD_FILE_SUFFIX = ".1";
    /// About 7,000 attempts' worth of events.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;

    /// Where the file goes; the folder is created on the first write. Empty turns the file off.
    void SetDirectory(const std::filesystem::path& directory);
    /// Appends `line` and a newline to the file, if a directory is set.
    void Append(const std::string& line);
    /// For tests: a smaller size limit (0 restores MAX_FILE_BYTES).
    void SetMaxBytesForTests(std::uintmax_t bytes) { maxBytes = bytes ? bytes : MAX_FILE_BYTES; }

private:
    std::filesystem::path directory;
    std::uintmax_t maxBytes = MAX_FILE_BYTES;
    bool hasReportedFailure = false;
};

} // namespace engine
