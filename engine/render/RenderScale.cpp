#include "engine/render/RenderScale.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Screen.h"

namespace engine {

float RenderScale::For(int width, int height) {
    if (fixedScale > 0.0f) return fixedScale;
    const double pixels = static_cast<double>(std::max(1, width)) * static_cast<double>(std::max(1, height));
    if (pixelBudget <= 0 || pixels <= static_cast<double>(pixelBudget)) return MAX;
    return std::clamp(static_cast<float>(std::sqrt(static_cast<double>(pixelBudget) / pixels)), MIN, MAX);
}

float RenderScale::Current() { return For(Screen::Width(), Screen::Height()); }

void RenderScale::Set(float scale) { fixedScale = scale > 0.0f && std::isfinite(scale) ? std::clamp(scale, MIN, MAX) : 0.0f; }

void RenderScale::Scaled(int width, int height, float scale, int& scaledWidth, int& scaledHeight) {
    scaledWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    scaledHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
}

} // namespace engine
