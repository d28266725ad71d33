#include "engine/object/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
thread_local int width = Screen::DEFAULT_WIDTH;
thread_local int height = Screen::DEFAULT_HEIGHT;
thread_local float dpi = 0.0f;
} // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }

void Screen::SetSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
}

void Screen::SetDpi(float dotsPerInch) { dpi = std::isfinite(dotsPerInch) && dotsPerInch > 0 ? dotsPerInch : 0.0f; }

void Screen::ResetForTests() {
    width = DEFAULT_WIDTH;
    height = DEFAULT_HEIGHT;
    dpi = 0.0f;
}

} // namespace engine
