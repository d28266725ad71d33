#include "Scripts/drawing/StrokeRelease.h"

#include <algorithm>

#include "Scripts/drawing/DrawView.h"
#include "Scripts/drawing/LineSmoother.h"
#include "Scripts/drawing/StrokeCode.h"
#include "engine/data/Polyline.h"

float StrokeRelease::SimplifyTolerance(std::size_t samples) { return std::min(static_cast<float>(samples) / 20000.0f, 0.05f); }

std::vector<glm::vec2> StrokeRelease::Played(const std::vector<glm::vec2>& raw) {
    return StrokeCode::Quantise(engine::Polyline::Simplify(raw, SimplifyTolerance(raw.size())));
}

std::vector<glm::vec2> StrokeRelease::Smoothed(const std::vector<glm::vec2>& played) {
    return LineSmoother::SmoothLine(played, DrawView::smoothness);
}
