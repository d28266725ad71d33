#pragma once
// Screen: the size of the window's drawable area, in pixels, and the part of it that
// nothing of the device covers (the safe area).
//
//   float aspect = float(Screen::Width()) / Screen::Height();
//   Rect safe = Screen::SafeArea();   // clear of a notch, rounded corners, a home bar
//
// The window (or the headless application) sets the size with SetSize, the page or
// the --safe-area flag the insets; game code only reads them. Screen coordinates
// are pixels with the origin at the lower-left corner, x to the right and y up (see
// Input and Camera).
#include "engine/object/Rect.h"

namespace engine {

/// How far in from each edge of the screen the safe area starts, in pixels.
struct ScreenInsets {
    int top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540; ///< portrait by default
    static constexpr int DEFAULT_HEIGHT = 960;

    /// Pixels; always at least 1.
    static int Width();
    static int Height();
    /// Values below 1 are raised to 1 (a minimised window still divides safely).
    static void SetSize(int width, int height);

    /// Dots per inch of the display; 0 when unknown.
    static void SetDpi(float dotsPerInch);

    /// The insets as set (negative values count as 0); they stay when the size changes.
    static ScreenInsets SafeAreaInsets();
    static void SetSafeAreaInsets(const ScreenInsets& insets);
    /// The screen less its insets, in pixels (origin lower-left): the whole screen
    /// without insets. Insets that would leave less than a pixel on an axis are
    /// shrunk in proportion until one is left.
    static Rect SafeArea();

    /// Back to 540 x 960, Dpi unknown, no insets.
    static void ResetForTests();
};

} // namespace engine
