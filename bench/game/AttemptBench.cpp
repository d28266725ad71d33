// A whole headless attempt through the bot.
#include <benchmark/benchmark.h>

#include "Scripts/GameCheck.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "scenario/AttemptRunner.h"
#include "scenario/GameSession.h"
#include "scenario/StrokeShapes.h"

namespace {

/// Reports game seconds simulated per wall second and the share of the frame time
/// spent in the physics step (stepping, syncing, trigger delivery).
void BM_HeadlessAttempt(benchmark::State& state, int stage, const char* shape) {
    engine::Log::SetTerminalEnabled(false);
    double game = 0, wall = 0, physics = 0;
    for (auto _ : state) {
        scenario::GameSession session;
        std::string error;
        auto& runtime = session.App().GetRuntime();
        runtime.ResetProfile();
        auto result = scenario::AttemptRunner::Play(session.App(), *scenario::StrokeShapes::Get(shape), stage, error);
        benchmark::DoNotOptimize(result);
        const auto& p = runtime.GetProfile();
        game += engine::Time::GameTime();
        wall += p.frameSeconds;
        physics += p.phaseSeconds[static_cast<int>(engine::FramePhase::PhysicsStep)];
    }
    state.counters["sim_per_wall"] = game / wall;
    state.counters["physics_share"] = physics / wall;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_HeadlessAttempt, stage30_circle, 30, "circle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessAttempt, stage31_triangle, 31, "triangle")->Unit(benchmark::kMillisecond);

} // namespace
