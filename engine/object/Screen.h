#pragma once
// Screen: the size of the window's drawable area, in pixels.
//
//   float aspect = float(Screen::Width()) / Screen::Height();
//
// The window (or the headless application) sets the size with SetSize; game code
// only reads it. Screen coordinates are pixels with the origin at the lower-left
// corner, x to the right and y up (see Input and Camera).
namespace engine {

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

    /// Back to 540 x 960, Dpi unknown.
    static void ResetForTests();
};

} // namespace engine
