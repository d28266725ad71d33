// A whole headless attempt through the bot, and the stroke pipeline from the end
// of a drag to a body ready to simulate.
#include <cmath>

#include <benchmark/benchmark.h>

#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/drawing/LineSmoother.h"
#include "Scripts/body/ModelView.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/data/Polyline.h"
#include "engine/physics/PhysicsWorld.h"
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

/// A raw stroke of `n` samples, each more than 0.1 from the previous one (as the
/// drawing surface keeps them), wandering inside a drawing area.
std::vector<glm::vec2> RawStroke(int n) {
    std::vector<glm::vec2> points;
    // Loops around a circle of radius 1.2 that drifts up slowly: neighbours lie
    // about 0.13 apart and no sample repeats.
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) * 0.11f;
        points.push_back({1.2f * std::cos(t), 1.0f * std::sin(t) + 0.0005f * static_cast<float>(i)});
    }
    return points;
}

void BM_StrokePipeline(benchmark::State& state) {
    engine::Log::SetTerminalEnabled(false);
    scenario::GameSession session;
    Check::Game::GameCheck::PlayStage(1);
    session.App().RunFrames(1);
    ModelView* body = ModelView::Create(nullptr);
    body->SetContext([](engine::GameObject&) {}, [] {});
    auto raw = RawStroke(static_cast<int>(state.range(0)));
    size_t smoothedCount = 0;
    for (auto _ : state) {
        float tolerance = std::min(static_cast<float>(raw.size()) / 20000.0f, 0.05f);
        auto simplified = engine::Polyline::Simplify(raw, tolerance);
        auto smoothed = LineSmoother::SmoothLine(simplified, 0.1f);
        body->ApplyPoints(smoothed, true);
        engine::PhysicsWorld::Current().Step(0.02f);  // builds the compound: ready to simulate
        smoothedCount = smoothed.size();
    }
    state.counters["points_after"] = static_cast<double>(smoothedCount);
}
BENCHMARK(BM_StrokePipeline)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
