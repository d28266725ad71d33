// The bot's stroke file: any bytes as its text. A stroke that reads has finite
// points; the smoother then densifies it (scaled to world units as the drawing
// surface does) into a bounded number of finite points.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Scripts/drawing/LineSmoother.h"
#include "scenario/StrokeShapes.h"

namespace {
void Require(bool condition) {
    if (!condition) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto stroke = scenario::StrokeShapes::FromJson(text, error);
    if (!stroke) {
        Require(!error.empty());
        return 0;
    }
    Require(!stroke->empty());
    std::vector<glm::vec2> world;
    for (const auto& p : *stroke) {
        Require(std::isfinite(p.x) && std::isfinite(p.y));
        world.push_back(p * 5.0f); // about the drawing area's size in world units
    }
    auto smooth = LineSmoother::SmoothLine(world, 0.1f);
    Require(smooth.size() >= world.size());
    Require(smooth.size() <= world.size() * static_cast<std::size_t>(LineSmoother::MAX_SEGMENTS_PER_GAP));
    return 0;
}
