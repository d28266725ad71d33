// The stroke pipeline: from the end of a drag (the raw samples the drawing surface
// kept) to a body ready to simulate: simplification, smoothing, the spline, the
// capsule chain and the compound shape built in the physics world.
//   - fresh: the first stroke of an attempt, which also makes the body from its template;
//   - reshape: a later stroke on the same body (its capsules reused).
// "capsules" counts the body's capsules (compound children) after shaping.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "Scripts/GameCheck.h"
#include "Scripts/body/ModelView.h"
#include "Scripts/drawing/StrokeRelease.h"
#include "engine/data/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/physics/CapsuleChainCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "scenario/GameSession.h"

namespace {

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

/// What the game does between the end of a drag and the body's first step. Kept
/// out of line so that an instruction profiler can pick it out.
void ShapeBodyInline(ModelView& body, const std::vector<glm::vec2>& raw) {
    body.ApplyPoints(StrokeRelease::Release(raw), true);
    engine::PhysicsWorld::Current().Prepare();
}
[[gnu::noinline]] void ShapeBody(ModelView& body, const std::vector<glm::vec2>& raw) { ShapeBodyInline(body, raw); }

[[gnu::noinline]] ModelView* MakeBody() {
    ModelView* body = ModelView::Create(nullptr);
    body->SetContext([](engine::GameObject&) {}, [] {});
    return body;
}

size_t CapsuleCount(const ModelView& body) { return body.GetChain() ? body.GetChain()->Pieces().size() : 0; }

void BM_StrokePipeline(benchmark::State& state, bool fresh) {
    engine::Log::SetTerminalEnabled(false);
    scenario::GameSession session;
    Check::Game::GameCheck::PlayStage(1);
    session.App().RunFrames(1);
    auto raw = RawStroke(static_cast<int>(state.range(0)));
    ModelView* body = fresh ? nullptr : MakeBody();
    if (body) ShapeBodyInline(*body, raw); // the capsules exist from here on
    size_t capsules = 0;
    for (auto _ : state) {
        if (fresh) {
            body = MakeBody();
            ShapeBody(*body, raw);
            state.PauseTiming();
            capsules = CapsuleCount(*body);
            engine::DestroyImmediate(body->GetGameObject());
            engine::PhysicsWorld::Current().Prepare();
            state.ResumeTiming();
        } else {
            ShapeBody(*body, raw);
        }
    }
    if (!fresh) capsules = CapsuleCount(*body);
    state.counters["capsules"] = static_cast<double>(capsules);
}
BENCHMARK_CAPTURE(BM_StrokePipeline, fresh, true)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StrokePipeline, reshape, false)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
