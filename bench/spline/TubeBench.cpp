// Cost of bending the body's tube along a stroke-shaped spline of 200 nodes.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMeshTube.h"

using namespace engine;
using namespace engine::spline;

namespace {

constexpr int NODE_COUNT = 200;
constexpr float MODEL_SCALE = 2.0f;

glm::vec3 Unit(const glm::vec3& v) {
    float len = glm::length(v);
    return len < 0.00001f ? glm::vec3(0.0f) : v / len;
}

// A hand-drawn-looking stroke: a wavy sweep that turns back for its last quarter,
// points 0.05 stroke units apart along x.
std::vector<glm::vec3> StrokePoints() {
    std::vector<glm::vec3> points;
    const int turn = NODE_COUNT * 3 / 4;
    for (int i = 0; i < NODE_COUNT; ++i) {
        float x = 0.05f * static_cast<float>(i < turn ? i : 2 * turn - i);
        float s = static_cast<float>(i) / (NODE_COUNT - 1);
        float y = 0.6f * std::sin(9.0f * s) + 0.2f * std::sin(31.0f * s);
        points.push_back(MODEL_SCALE * glm::vec3(x, y, 0.0f));
    }
    return points;
}

// The game's shaping: Hermite tangents from the neighbouring chords, clamped to the shorter one.
void Shape(Spline& spline, const std::vector<glm::vec3>& p) {
    spline.Clear();
    for (size_t i = 0; i < p.size(); ++i) {
        glm::vec3 vin = i > 0 ? p[i] - p[i - 1] : glm::vec3(0.0f);
        glm::vec3 vout = i + 1 < p.size() ? p[i + 1] - p[i] : glm::vec3(0.0f);
        glm::vec3 t = Unit(vin) + Unit(vout);
        float limit = std::min(glm::length(vin), glm::length(vout));
        if (glm::length(t) > limit) t = limit > 0.0f ? glm::normalize(t) * limit : glm::vec3(0.0f);
        SplineNode node(p[i], p[i] + t / 3.0f);
        node.up = {0, 0, 1};
        spline.AddNode(node);
    }
    spline.RefreshCurves();
}

struct World {
    Runtime runtime;
    Spline* spline;
    SplineMeshTube* tube;
    World() {
        GameObject& body = runtime.GetScene().CreateGameObject("ModelView");
        spline = body.AddComponent<Spline>();
        tube = body.AddComponent<SplineMeshTube>();
        tube->radius = 0.15f;
        tube->sides = 12;
        tube->segmentLength = 0.05f;
    }
};

void BM_TubeRebuild200Nodes(benchmark::State& state) {
    World world;
    Shape(*world.spline, StrokePoints());
    for (auto _ : state) {
        world.tube->Rebuild();
        benchmark::DoNotOptimize(world.tube->GetMesh()->Vertices().data());
    }
    state.counters["rings"] = world.tube->RingCount();
    state.counters["vertices"] = world.tube->GetMesh()->VertexCount();
    state.counters["length"] = world.spline->Length();
}
BENCHMARK(BM_TubeRebuild200Nodes)->Unit(benchmark::kMicrosecond);

// What one accepted stroke costs the body: reshaping the spline, then the tube's lazy rebuild.
void BM_ShapeSplineAndTube200Nodes(benchmark::State& state) {
    World world;
    const auto points = StrokePoints();
    for (auto _ : state) {
        Shape(*world.spline, points);
        benchmark::DoNotOptimize(world.tube->GetMesh()->Vertices().data());
    }
}
BENCHMARK(BM_ShapeSplineAndTube200Nodes)->Unit(benchmark::kMicrosecond);

} // namespace
