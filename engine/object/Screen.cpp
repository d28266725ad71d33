#include "engine/object/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
thread_local int width = Screen::DEFAULT_WIDTH;
thread_local int height = Screen::DEFAULT_HEIGHT;
thread_local float dpi = 0.0f;
thread_local ScreenInsets insets;

/// The insets `before` and `after` along one axis of `size` pixels: as set, or shrunk
/// in proportion so that a pixel is left between them.
void FitAxis(float size, float& before, float& after) {
    const float room = size - 1.0f;
    const float taken = before + after;
    if (taken <= room) return;
    const float share = room > 0 ? room / taken : 0.0f;
    before *= share;
    after *= share;
}
} // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }

void Screen::SetSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
}

void Screen::SetDpi(float dotsPerInch) { dpi = std::isfinite(dotsPerInch) && dotsPerInch > 0 ? dotsPerInch : 0.0f; }

ScreenInsets Screen::SafeAreaInsets() { return insets; }

void Screen::SetSafeAreaInsets(const ScreenInsets& value) {
    insets = {std::max(0, value.top), std::max(0, value.right), std::max(0, value.bottom), std::max(0, value.left)};
}

Rect Screen::SafeArea() {
    float left = static_cast<float>(insets.left), right = static_cast<float>(insets.right);
    float bottom = static_cast<float>(insets.bottom), top = static_cast<float>(insets.top);
    FitAxis(static_cast<float>(width), left, right);
    FitAxis(static_cast<float>(height), bottom, top);
    return {left, bottom, static_cast<float>(width) - left - right, static_cast<float>(height) - bottom - top};
}

void Screen::ResetForTests() {
    width = DEFAULT_WIDTH;
    height = DEFAULT_HEIGHT;
    dpi = 0.0f;
    insets = {};
}

} // namespace engine
