#pragma once
// ScreenshotWriter: encodes frames to PNG files on a worker thread, so that the
// frame loop only pays for the read-back. Results are reported on the main
// thread: Poll() (the render system calls it every frame) logs one error line per
// file that could not be written; Flush() waits for every pending file.
// Where no thread can start (the browser build has none), Submit encodes and
// writes the file itself before it returns.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class ScreenshotWriter {
public:
    enum class Mode {
        Worker,  ///< encode on a worker thread (in place where no thread can start)
        InPlace, ///< encode inside Submit
    };
    explicit ScreenshotWriter(Mode mode = Mode::Worker);
    ~ScreenshotWriter(); ///< finishes every pending file
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    /// Queues an image (RGBA rows bottom to top) for `path`.
    void Submit(std::string path, int width, int height, std::vector<std::uint8_t> rgba);
    /// Logs the outcome of finished files; returns how many were written.
    int Poll();
    /// Waits until every queued file is done, then Poll()s.
    int Flush();
    int Pending() const;
    /// Files are written inside Submit (no worker thread could be started).
    bool IsSynchronous() const { return isSynchronous; }

private:
    struct Job {
        std::string path;
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    struct Result {
        std::string path;
        bool isWritten = false;
        std::string why; // when not written
    };
    void Run();
    static bool Write(const Job& job, std::string& why);

    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> jobs;
    std::vector<Result> results;
    int busy = 0;
    bool isStopping = false;
    bool isSynchronous = false;
    std::thread worker;
};

} // namespace engine
