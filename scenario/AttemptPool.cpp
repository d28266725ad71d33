#include "scenario/AttemptPool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/resources/Resources.h"
#include "scenario/GameSession.h"
#include "Scripts/drawing/StrokeCode.h"

namespace scenario {

namespace {
// The browser build has no threads (making one throws): every attempt plays on the caller's.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HAS_THREADS = false;
#else
constexpr bool HAS_THREADS = true;
#endif
} // namespace

int AttemptPool::DefaultWorkers() {
    if (!HAS_THREADS) return 1;
#if defined(__linux__)
    // The CPUs this process may run on (taskset, a container's cpuset), not the machine's.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        int count = CPU_COUNT(&allowed);
        if (count > 0) return count;
    }
#endif
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

AttemptResult AttemptPool::PlayOne(const AttemptJob& job) {
    GameSession session;
    engine::Screen::SetSize(job.screen.x, job.screen.y);
    std::string error;
    std::optional<AttemptResult> result;
    if (job.code.empty()) {
        result = AttemptRunner::Play(session.App(), job.stroke, job.stage, error);
    } else if (auto shared = StrokeCode::Decode(job.code, error)) {
        result = AttemptRunner::PlayShared(session.App(), *shared, error);
    }
    if (result) return *result;
    AttemptResult failed;
    failed.stage = job.stage;
    failed.reason = "error";
    failed.error = error;
    return failed;
}

std::vector<AttemptResult> AttemptPool::Run(const std::vector<AttemptJob>& jobs, int workers,
                                            const std::function<void(size_t, size_t)>& progress) {
    std::vector<AttemptResult> results(jobs.size());
    if (!HAS_THREADS || workers <= 1 || jobs.size() <= 1) {
        for (size_t i = 0; i < jobs.size(); ++i) {
            results[i] = PlayOne(jobs[i]);
            if (progress) progress(i + 1, jobs.size());
        }
        return results;
    }

    // The asset folder is the one setting a worker must take over from the caller:
    // the resource state, like every other world, starts afresh on a new thread.
    const std::filesystem::path root = engine::Resources::Root();
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    size_t done = 0;
    auto work = [&] {
        engine::Resources::SetRoot(root);
        // Last job first: the checker lists stages in order and later stages run longer,
        // so the long attempts start early and no worker is left with one at the end.
        for (size_t taken = next++; taken < jobs.size(); taken = next++) {
            size_t i = jobs.size() - 1 - taken;
            AttemptResult r = PlayOne(jobs[i]);
            std::lock_guard<std::mutex> lock(mutex);
            results[i] = std::move(r);
            ++done;
            finished.notify_one();
        }
    };
    size_t count = std::min(static_cast<size_t>(workers), jobs.size());
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (size_t w = 0; w < count; ++w) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads here (the browser build has none): those started share the jobs
        }
    }
    if (threads.empty()) work(); // not one: the calling thread plays them all
    {
        std::unique_lock<std::mutex> lock(mutex);
        size_t reported = 0;
        while (reported < jobs.size()) {
            finished.wait(lock, [&] { return done > reported; });
            size_t now = done;
            lock.unlock();
            for (size_t k = reported + 1; k <= now; ++k)
                if (progress) progress(k, jobs.size());
            reported = now;
            lock.lock();
        }
    }
    for (auto& t : threads) t.join();
    return results;
}

} // namespace scenario
