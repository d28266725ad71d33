#pragma once
// The local event file shared by the SDK stand-ins: each event is one compact
// JSON line appended to <directory>/sdk-events.jsonl, so a run can be checked
// afterwards. Used by SocialSdk and AnalyticsSdk; game code does not need it.
//
//   engine::SdkEventLog log;
//   log.SetDirectory(dataDir);                    // empty: no file
//   log.Append(R"({"sdk":"social","event":"activate_app"})");
//
// A failed write is logged as an error once (until the directory changes); it never throws.
#include <filesystem>
#include <string>

namespace engine {

class SdkEventLog {
public:
    static constexpr const char* FILE_NAME = "sdk-events.jsonl";

    /// Where the file goes; the folder is created on the first write. Empty turns the file off.
    void SetDirectory(const std::filesystem::path& directory);
    const std::filesystem::path& Directory() const { return directory; }
    /// Appends `line` and a newline to the file, if a directory is set.
    void Append(const std::string& line);

private:
    std::filesystem::path directory;
    bool hasReportedFailure = false;
};

} // namespace engine
