// tumble_soak: a long headless session, attempt after attempt through the result
// panels as a player would, measuring the process's resident memory. A session
// must not grow with the number of attempts: the figure to watch is the growth
// between attempt 100 (everything loaded once) and the end.
//
//   build/bench/tumble_soak [--attempts N] [--stage S] [--stroke SHAPE] [--limit-kb K]
//
// Prints one line of figures; exits 1 when the growth passes the limit (256 KB).
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/data/Log.h"
#include "engine/sdk/SdkEventLog.h"
#include "scenario/GameSession.h"
#include "scenario/PanelBot.h"
#include "scenario/StrokeShapes.h"
#include "support/TempDir.h"

namespace {

long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// Bytes handed out by malloc and not yet freed: growth here is kept memory, not fragmentation.
long HeapInUseKilobytes() { return static_cast<long>(mallinfo2().uordblks / 1024); }

} // namespace

int main(int argc, char** argv) {
    int attempts = 5000, stage = 1;
    long limitKb = 256;
    std::string shape = "circle";
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--attempts")
            attempts = std::atoi(value.c_str());
        else if (flag == "--stage")
            stage = std::atoi(value.c_str());
        else if (flag == "--stroke")
            shape = value;
        else if (flag == "--limit-kb")
            limitKb = std::atol(value.c_str());
        else {
            std::fprintf(stderr, "tumble_soak: unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    auto stroke = scenario::StrokeShapes::Get(shape);
    if (!stroke || attempts < 101 || stage < 1) {
        std::fprintf(stderr, "tumble_soak: needs a known --stroke, --attempts of 101 or more and --stage of 1 or more\n");
        return 2;
    }

    engine::Log::SetTerminalEnabled(false);
    // A real data folder: the store and the SDK event file are part of a session.
    testsupport::TempDir data;
    scenario::GameSession session(data.Path());
    long rssAt100 = 0, heapAt100 = 0;
    int played = 0, wins = 0;
    std::string error;
    bool ok = scenario::PanelBot::PlayAttempts(
        session.App(), *stroke, stage, attempts,
        [&](const scenario::AttemptResult& result) {
            ++played;
            wins += result.win ? 1 : 0;
            if (played == 100) {
                rssAt100 = ResidentKilobytes();
                heapAt100 = HeapInUseKilobytes();
            }
        },
        std::nullopt, error);
    long rssEnd = ResidentKilobytes(), heapEnd = HeapInUseKilobytes();
    if (!ok) {
        std::fprintf(stderr, "tumble_soak: attempt %d: %s\n", played + 1, error.c_str());
        return 1;
    }
    std::error_code ec;
    auto eventFile = std::filesystem::file_size(data / engine::SdkEventLog::FILE_NAME, ec);
    long growth = rssEnd - rssAt100;
    std::printf("attempts=%d stage=%d stroke=%s wins=%d rss_at_100_kb=%ld rss_end_kb=%ld growth_kb=%ld "
                "heap_at_100_kb=%ld heap_end_kb=%ld event_file_bytes=%ju limit_kb=%ld %s\n",
                played, stage, shape.c_str(), wins, rssAt100, rssEnd, growth, heapAt100, heapEnd,
                static_cast<std::uintmax_t>(ec ? 0 : eventFile), limitKb, growth <= limitKb ? "within" : "OVER");
    return growth <= limitKb ? 0 : 1;
}
