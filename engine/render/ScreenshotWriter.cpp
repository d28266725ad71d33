#include "engine/render/ScreenshotWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/data/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

ScreenshotWriter::ScreenshotWriter(Mode mode) {
    if (mode == Mode::InPlace) {
        isSynchronous = true;
        return;
    }
    try {
        worker = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        isSynchronous = true;
    }
}

ScreenshotWriter::~ScreenshotWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        isStopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
    Poll();
}

void ScreenshotWriter::Submit(std::string path, int width, int height, std::vector<std::uint8_t> rgba) {
    if (isSynchronous) {
        Job job{std::move(path), width, height, std::move(rgba)};
        Result result;
        result.path = job.path;
        result.isWritten = Write(job, result.why);
        std::lock_guard<std::mutex> lock(mutex);
        results.push_back(std::move(result));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back({std::move(path), width, height, std::move(rgba)});
    }
    wake.notify_one();
}

int ScreenshotWriter::Pending() const {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(jobs.size()) + busy;
}

void ScreenshotWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return isStopping || !jobs.empty(); });
        if (jobs.empty()) return; // stopping, and nothing left
        Job job = std::move(jobs.front());
        jobs.pop_front();
        ++busy;
        lock.unlock();
        Result result;
        result.path = job.path;
        result.isWritten = Write(job, result.why);
        lock.lock();
        results.push_back(std::move(result));
        --busy;
        idle.notify_all();
    }
}

bool ScreenshotWriter::Write(const Job& job, std::string& why) {
    std::vector<std::uint8_t> png = EncodePngRgba(job.rgba.data(), job.width, job.height);
    if (png.empty()) {
        why = "PNG encoding is not available in this build";
        return false;
    }
    std::ofstream out(job.path, std::ios::binary);
    if (out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

int ScreenshotWriter::Poll() {
    std::vector<Result> done;
    {
        std::lock_guard<std::mutex> lock(mutex);
        done.swap(results);
    }
    int written = 0;
    for (const Result& r : done) {
        if (r.isWritten) {
            ++written;
            Log::Message("screenshot written: ", r.path);
        } else {
            Log::Error("cannot write the screenshot \"", r.path, "\": ", r.why);
        }
    }
    return written;
}

int ScreenshotWriter::Flush() {
    {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [this] { return jobs.empty() && busy == 0; });
    }
    return Poll();
}

} // namespace engine
