#include "engine/loop/FrameProfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include <sys/resource.h>

#include "engine/object/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

/// CPU seconds used by the calling thread; the process's where threads have no clock of their own.
double ThreadCpuSeconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
#endif
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

/// CPU seconds used by all the process's threads.
double ProcessCpuSeconds() {
#ifdef CLOCK_PROCESS_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) == 0) return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
#endif
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double WallSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double Percentile(const std::vector<double>& values, size_t skip, double p) {
    if (values.size() <= skip) return 0;
    std::vector<double> v(values.begin() + static_cast<std::ptrdiff_t>(skip), values.end());
    std::sort(v.begin(), v.end());
    auto i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

} // namespace

FrameProfile::FrameProfile(Runtime& rt)
    : runtime(rt), lastCpu(ThreadCpuSeconds()), lastProcessCpu(ProcessCpuSeconds()), lastWall(WallSeconds()) {
    // The last phase before the late updates and the render: what follows is drawing.
    animationHookId = runtime.AddPhaseHook(FramePhase::Animation, [this] { cpuBeforeDrawing = ThreadCpuSeconds(); });
    hookId = runtime.AddPhaseHook(FramePhase::EndOfFrame, [this] {
        double now = ThreadCpuSeconds();
        cpuSeconds.push_back(now - lastCpu);
        lastCpu = now;
        const double process = ProcessCpuSeconds(), wall = WallSeconds();
        processCpuSeconds.push_back(process - lastProcessCpu);
        wallSeconds.push_back(wall - lastWall);
        lastProcessCpu = process;
        lastWall = wall;
        const Renderer* renderer = Renderer::Current();
        drawCalls.push_back(renderer ? renderer->Stats().DrawCalls() : 0);
        drawingCpuSeconds.push_back(cpuBeforeDrawing > 0 ? now - cpuBeforeDrawing : 0);
        cpuBeforeDrawing = 0;
        if (!firstFrameUnixNs)
            firstFrameUnixNs =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    });
}

std::string FrameProfile::WorstFrames(int count) const {
    std::vector<size_t> order;
    for (size_t i = WARM_UP_FRAMES; i < cpuSeconds.size(); ++i) order.push_back(i);
    std::sort(order.begin(), order.end(), [this](size_t a, size_t b) { return cpuSeconds[a] > cpuSeconds[b]; });
    if (order.size() > static_cast<size_t>(std::max(0, count))) order.resize(static_cast<size_t>(std::max(0, count)));
    std::string text;
    for (size_t i : order) {
        char line[160];
        std::snprintf(line, sizeof line, "frame=%zu cpu_ms=%.3f game_ms=%.3f drawing_ms=%.3f draws=%d\n", i + 1,
                      cpuSeconds[i] * 1000.0, (cpuSeconds[i] - drawingCpuSeconds[i]) * 1000.0, drawingCpuSeconds[i] * 1000.0,
                      drawCalls[i]);
        text += line;
    }
    return text;
}

FrameProfile::~FrameProfile() {
    if (Runtime::CurrentOrNull() == &runtime) {
        runtime.RemovePhaseHook(hookId);
        runtime.RemovePhaseHook(animationHookId);
    }
}

double FrameProfile::CpuPercentileMs(double p) const { return Percentile(cpuSeconds, WARM_UP_FRAMES, p) * 1000.0; }

double FrameProfile::WallPercentileMs(double p) const { return Percentile(wallSeconds, WARM_UP_FRAMES, p) * 1000.0; }

double FrameProfile::FramesPerSecond() const {
    double total = 0;
    for (size_t i = WARM_UP_FRAMES; i < wallSeconds.size(); ++i) total += wallSeconds[i];
    return total > 0 ? static_cast<double>(wallSeconds.size() - WARM_UP_FRAMES) / total : 0;
}

double FrameProfile::ProcessCpuMeanMs() const {
    if (processCpuSeconds.size() <= static_cast<size_t>(WARM_UP_FRAMES)) return 0;
    double total = 0;
    for (size_t i = WARM_UP_FRAMES; i < processCpuSeconds.size(); ++i) total += processCpuSeconds[i];
    return total * 1000.0 / static_cast<double>(processCpuSeconds.size() - WARM_UP_FRAMES);
}

double FrameProfile::MeanDrawCalls() const {
    if (static_cast<int>(drawCalls.size()) <= WARM_UP_FRAMES) return 0;
    double total = 0;
    for (size_t i = WARM_UP_FRAMES; i < drawCalls.size(); ++i) total += drawCalls[i];
    return total / static_cast<double>(drawCalls.size() - WARM_UP_FRAMES);
}

int FrameProfile::MaxDrawCalls() const {
    int most = 0;
    for (size_t i = std::min<size_t>(WARM_UP_FRAMES, drawCalls.size()); i < drawCalls.size(); ++i)
        most = std::max(most, drawCalls[i]);
    return most;
}

long FrameProfile::PeakResidentKilobytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss; // kilobytes on Linux
}

std::string FrameProfile::Summary() const {
    char line[400];
    std::snprintf(line, sizeof line,
                  "profile frames=%d first_frame_unix_ns=%lld cpu_p50_ms=%.3f cpu_p99_ms=%.3f draws_mean=%.1f "
                  "draws_max=%d peak_rss_kb=%ld fps=%.1f wall_p99_ms=%.2f process_cpu_ms=%.2f",
                  Frames(), static_cast<long long>(firstFrameUnixNs), CpuPercentileMs(0.5), CpuPercentileMs(0.99),
                  MeanDrawCalls(), MaxDrawCalls(), PeakResidentKilobytes(), FramesPerSecond(), WallPercentileMs(0.99),
                  ProcessCpuMeanMs());
    return line;
}

} // namespace engine
