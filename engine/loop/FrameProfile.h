#pragma once
// FrameProfile: per-frame figures of a running game, for benchmarks and the
// comparison script (`tumbleline --profile`).
//
//   engine::FrameProfile profile(runtime);   // records from the next frame on
//   ... run frames ...
//   std::puts(profile.Summary().c_str());
//
// Per frame: the main thread's CPU time (waiting in the buffer swap or the frame
// cap costs none), the whole process's CPU time (every thread: a software
// rasteriser draws on threads of its own), the wall time from the end of the
// previous frame, and the renderer's draw calls. Also the wall-clock moment the
// first frame was done (Unix time, so a launcher can subtract its own start) and the
// process's peak resident memory.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Runtime;

class FrameProfile {
public:
    /// The first frames (shader builds, first uploads) are left out of the percentiles.
    static constexpr int WARM_UP_FRAMES = 10;

    explicit FrameProfile(Runtime& runtime);
    ~FrameProfile();
    FrameProfile(const FrameProfile&) = delete;
    FrameProfile& operator=(const FrameProfile&) = delete;

    int Frames() const { return static_cast<int>(cpuSeconds.size()); }
    /// Milliseconds of main-thread CPU at percentile `p` (0..1) after the warm-up.
    double CpuPercentileMs(double p) const;
    /// Milliseconds of wall time per frame at percentile `p` (0..1) after the warm-up.
    double WallPercentileMs(double p) const;
    /// Frames per second of wall time after the warm-up.
    double FramesPerSecond() const;
    /// Mean milliseconds of CPU per frame of all the process's threads after the warm-up.
    double ProcessCpuMeanMs() const;
    /// Mean and largest draw calls per frame after the warm-up (0 without a renderer).
    double MeanDrawCalls() const;
    int MaxDrawCalls() const;
    /// The process's peak resident set so far, kilobytes.
    static long PeakResidentKilobytes();

    /// One line: "profile frames=... first_frame_unix_ns=... cpu_p50_ms=... cpu_p99_ms=...
    /// draws_mean=... draws_max=... peak_rss_kb=... fps=... wall_p99_ms=... process_cpu_ms=...".
    std::string Summary() const;
    /// The `count` costliest frames after the warm-up, one line each, costliest first:
    /// frame number, main-thread CPU split into the game's part (input, physics,
    /// updates) and the drawing part (late updates, render, present, events), draw
    /// calls. Tells whether the tail is a few special frames (uploads, mesh builds) or
    /// steady jitter.
    std::string WorstFrames(int count) const;

private:
    Runtime& runtime;
    int hookId = 0;
    double lastCpu = 0;
    std::vector<double> cpuSeconds;
    double lastProcessCpu = 0, lastWall = 0;
    std::vector<double> processCpuSeconds, wallSeconds;
    std::vector<int> drawCalls;
    int animationHookId = 0;
    double cpuBeforeDrawing = 0;
    std::vector<double> drawingCpuSeconds; // of each frame's CPU, from its last update phase on
    std::int64_t firstFrameUnixNs = 0;
};

} // namespace engine
