// How much of a stroke's start is lost: the bot draws a closed circle at an
// ordinary finger speed (a turn in about two thirds of a second at 60 frames a
// second) and the gap between the stroke's first and last raw sample is reported
// in screen pixels (a 16:9 portrait screen of the given width). A stroke that
// starts where the finger went down closes.
#include <cmath>

#include <benchmark/benchmark.h>

#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/drawing/DrawView.h"
#include "engine/data/Log.h"
#include "engine/object/Screen.h"
#include "engine/render/Camera.h"
#include "engine/resources/SceneTemplate.h"
#include "engine/ui/RectTransformUtility.h"
#include "scenario/AttemptRunner.h"
#include "scenario/GameSession.h"

namespace {

void BM_StrokeStartGap(benchmark::State& state) {
    engine::Log::SetTerminalEnabled(false);
    const int samples = static_cast<int>(state.range(0));
    engine::Screen::SetSize(static_cast<int>(state.range(1)), static_cast<int>(state.range(1)) * 16 / 9);
    std::vector<glm::vec2> circle;
    // Closed: the last sample comes back to a hair (a thousandth of a turn) before the
    // first, as a finger does; the very same point would be dropped as a repeat.
    for (int i = 0; i <= samples; ++i) {
        double t = 2 * 3.14159265358979 * (i < samples ? static_cast<double>(i) / samples : 0.999);
        circle.push_back({static_cast<float>(0.5 + 0.3 * std::cos(t)), static_cast<float>(0.5 + 0.35 * std::sin(t))});
    }
    double gap = 0, step = 0;
    for (auto _ : state) {
        scenario::GameSession session;
        std::string error;
        session.App().LoadStartScene([](engine::Scene& scene) { engine::LoadSceneTemplate(scene, "Scenes/Check"); });
        session.App().RunFrames(1);
        Check::Game::GameCheck::PlayStage(1);
        GameView* view = scenario::AttemptRunner::Draw(session.App(), {}, error); // the view, nothing drawn
        if (!view) {
            state.SkipWithError(error.c_str());
            return;
        }
        DrawView* draw = view->Drawing();
        // No body: the surface stays up with the raw stroke on it.
        draw->onDrawPoints = nullptr;
        scenario::AttemptRunner::Draw(session.App(), circle, error);
        const auto& points = draw->LinePoints();
        const float z = draw->GetTransform().Position().z; // the line's plane
        auto toScreen = [&](glm::vec2 p) {
            return engine::RectTransformUtility::WorldToScreenPoint(draw->UiCamera(), {p.x, p.y - draw->offsetY0, z});
        };
        if (points.size() < 2) continue;
        gap += glm::distance(toScreen(points.front()), toScreen(points.back()));
        step += glm::distance(toScreen(points[points.size() - 2]), toScreen(points.back()));
    }
    state.counters["gap_px"] = gap / static_cast<double>(state.iterations());
    state.counters["sample_step_px"] = step / static_cast<double>(state.iterations());
    engine::Screen::ResetForTests();
}
BENCHMARK(BM_StrokeStartGap)
    ->ArgNames({"samples", "width"})
    ->Args({40, 540})
    ->Args({40, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
