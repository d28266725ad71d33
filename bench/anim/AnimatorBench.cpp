// The cost of the animation phase: many animators, each running a looping
// two-curve clip on a child, one frame at a time; and building the triangles of
// a radial fill, which a progress ring rebuilds every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/object/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageMesh.h"

namespace {

std::shared_ptr<engine::AnimatorController> Controller() {
    std::string why;
    return engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "go", "type": "trigger"}],
        "layers": [{"states": [
            {"name": "Bob", "clip": {"length": 1, "loop": true, "curves": [
                {"path": "Child", "property": "localPosition.y", "curve": {"keys": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]]}},
                {"path": "Child", "property": "localScale", "curve": {"keys": [[0, 1, 0, 0], [0.5, 1.2, 0, 0], [1, 1, 0, 0]]}}]}},
            {"name": "Still"}],
          "transitions": [{"from": "Bob", "to": "Still", "conditions": [{"parameter": "go", "mode": "if"}], "duration": 0.2}]}]})"),
                                                why);
}

void BM_AnimatorsAdvanceOneFrame(benchmark::State& state) {
    engine::Runtime runtime;
    auto controller = Controller();
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject& o = runtime.GetScene().CreateGameObject("Animated");
        runtime.GetScene().CreateGameObject("Child", &o.GetTransform());
        o.AddComponent<engine::Animator>()->SetController(controller);
    }
    for (auto _ : state) engine::AnimationSystem::AdvanceAll(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsAdvanceOneFrame)->Arg(10)->Arg(100)->Arg(1000);

void BM_RadialFillMesh(benchmark::State& state) {
    engine::Image image;
    image.type = engine::ImageType::Filled;
    image.fillMethod = engine::FillMethod::Radial360;
    float amount = 0;
    for (auto _ : state) {
        image.fillAmount = amount;
        amount = amount >= 1 ? 0 : amount + 0.01f;
        benchmark::DoNotOptimize(engine::BuildImageMesh(image, {0, 0, 100, 100}));
    }
}
BENCHMARK(BM_RadialFillMesh);

} // namespace
