// Frame time of a running attempt at 540 x 960 (stage 30, the bot drawing a
// circle, until the attempt ends): engine, scene update and draw submission.
//   - null: the null renderer: everything but GL;
//   - gl: the GL renderer on Mesa (a hidden window; SDL's offscreen driver without
//     a display). "cpu" leaves out the buffer swap, where the software rasteriser
//     finishes the frame; "full" keeps it.
// Reported as counters in milliseconds: the median and the 99th percentile over
// the attempt's frames (the first 10, with shader builds and first uploads, left out).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/object/Runtime.h"
#include "engine/data/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderSystem.h"
#include "scenario/AttemptRunner.h"
#include "scenario/GameSession.h"
#include "scenario/StrokeShapes.h"

namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i] * 1000.0;
}

void BM_AttemptFrame(benchmark::State& state, bool gl) {
    engine::Log::SetTerminalEnabled(false);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::vector<double> full, cpu;
    double draws = 0;
    bool headless = false;
    for (auto _ : state) {
        scenario::GameSession session;
        engine::DisplaySettings settings;
        settings.headless = !gl;
        settings.hidden = true;
        settings.vsync = false;
        settings.targetFrameRate = 0;
        auto display = engine::Display::Install(session.App().GetRuntime(), settings);
        headless = display->IsHeadless();
        using Clock = std::chrono::steady_clock;
        Clock::time_point last{};
        int frame = 0;
        session.App().GetRuntime().AddPhaseHook(engine::FramePhase::EndOfFrame, [&] {
            Clock::time_point now = Clock::now();
            if (frame++ > 10) {
                double seconds = std::chrono::duration<double>(now - last).count();
                full.push_back(seconds);
                cpu.push_back(seconds - display->LastPresentSeconds());
                draws += display->Rendering().GetRenderer().Stats().DrawCalls();
            }
            last = now;
        });
        std::string error;
        auto result = scenario::AttemptRunner::Play(session.App(), *scenario::StrokeShapes::Get("circle"), 30, error);
        benchmark::DoNotOptimize(result);
    }
    if (gl && headless) {
        state.SkipWithError("no GL context");
        return;
    }
    state.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
    state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99);
    if (gl) {
        state.counters["full_median_ms"] = Percentile(full, 0.5);
        state.counters["full_p99_ms"] = Percentile(full, 0.99);
    }
    state.counters["frames"] = static_cast<double>(cpu.size());
    state.counters["draws"] = cpu.empty() ? 0 : draws / static_cast<double>(cpu.size());
}
BENCHMARK_CAPTURE(BM_AttemptFrame, null, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AttemptFrame, gl, true)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
