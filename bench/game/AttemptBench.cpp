// A whole headless attempt through the bot.
#include <benchmark/benchmark.h>

#include "Scripts/GameCheck.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "scenario/AttemptRunner.h"
#include "scenario/GameSession.h"
#include "scenario/StrokeShapes.h"

namespace {

/// Reports game seconds simulated per wall second, the share of the frame time
/// spent in the physics step phase (stepping, syncing, trigger delivery), and the
/// engine's cost relative to the simulation proper: (frame time - time inside the
/// simulation step) / time inside the simulation step.
void BM_HeadlessAttempt(benchmark::State& state, int stage, const char* shape) {
    engine::Log::SetTerminalEnabled(false);
    double game = 0, wall = 0, physics = 0, simulation = 0;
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
        simulation += engine::PhysicsWorld::Current().SimulationSeconds();
    }
    state.counters["sim_per_wall"] = game / wall;
    state.counters["physics_share"] = physics / wall;
    state.counters["engine_per_sim"] = simulation > 0 ? (wall - simulation) / simulation : 0;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_HeadlessAttempt, stage30_circle, 30, "circle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessAttempt, stage31_triangle, 31, "triangle")->Unit(benchmark::kMillisecond);

} // namespace
