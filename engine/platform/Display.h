#pragma once
// Display: the window, its GL renderer and its events, installed on a runtime.
//
//   engine::DisplaySettings display;                 // 540 x 960, resizable, vsync, 60 fps cap
//   display.width = 720; display.height = 1280;      // --window 720x1280
//   auto screen = engine::Display::Install(runtime, display);
//   while (!runtime.IsQuitRequested()) runtime.RunFrame(screen->NextFrameDelta());
//
// What it does, once installed:
//   - draws every frame (RenderSystem, in the Render phase) and presents it;
//     with a visible window, holds the frame rate at targetFrameRate (vsync first);
//   - after every frame, turns the window's events into the input queue: the mouse
//     is the pointer (one finger), real touches are touches numbered from 1, y is
//     flipped to the lower-left origin; resizes set Screen::SetSize; losing focus
//     or minimising pauses the runtime (OnApplicationPause(true)), coming back
//     resumes it; closing the window requests a quit.
// With `headless`, or when no window can be opened (one warning line says why),
// the same game runs on the null renderer: IsHeadless() is true.
// `offscreen` uses SDL's offscreen video driver: real GL frames with no display.
#include <functional>
#include <memory>
#include <string>

#include "engine/object/Screen.h"

namespace engine {

class RenderSystem;
class Runtime;

struct DisplaySettings {
    bool headless = false;
    bool offscreen = false;
    int width = Screen::DEFAULT_WIDTH; ///< window size in pixels (drawable size on high-DPI screens may differ)
    int height = Screen::DEFAULT_HEIGHT;
    bool fullscreen = false;
    bool resizable = true;
    bool hidden = false; ///< a window that is never shown (tests)
    bool vsync = true;
    int targetFrameRate = 60; ///< frame cap of a visible window; 0: none
    /// Render scale of the cameras that allow dynamic resolution (RenderScale), 0.25..1;
    /// 0: the platform chooses: a native window draws at most `renderPixelBudget`
    /// scaled pixels (large and fullscreen windows stay cheap), the browser starts
    /// from its device pixel ratio and adapts the scale to the frame time.
    float renderScale = 0.0f;
    long renderPixelBudget = DEFAULT_RENDER_PIXEL_BUDGET;
    static constexpr long DEFAULT_RENDER_PIXEL_BUDGET = 540L * 960L;
    std::string title = "Tumbleline";
};

class Display {
public:
    static std::unique_ptr<Display> Install(Runtime& runtime, const DisplaySettings& settings);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Drawing with the null renderer (asked for, or no window could be opened).
    bool IsHeadless() const { return !window; }
    RenderSystem& Rendering() { return *rendering; }

    /// Real seconds since the previous call (the frame time for Runtime::RunFrame),
    /// 1 / targetFrameRate on the first call, at most a quarter second.
    double NextFrameDelta();
    /// The platform calls the frames (the browser build): a loop of our own would
    /// never let the page draw. Hand the frame over with HandOverFrameLoop instead.
    bool IsFrameLoopExternal() const;
    /// Calls `frame` once per displayed frame until it returns false; with an
    /// external loop, this never returns (the platform goes on calling it).
    void HandOverFrameLoop(std::function<bool()> frame);

    /// Seconds the last Present spent in the buffer swap and the frame cap (the
    /// rasteriser finishing the frame, vsync, sleeping): benchmarks take it out.
    double LastPresentSeconds() const { return lastPresentSeconds; }

    /// Turns the window's pending events into input, resizes and pauses (installed after every frame).
    void PumpEvents();

    struct Window; // the platform's window (sdl/)

private:
    Display(Runtime& runtime, const DisplaySettings& settings);
    void Present();

    Runtime& runtime;
    DisplaySettings settings;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> rendering;
    int pumpHookId = 0;
    double lastFrameStart = -1;
    double nextDeadline = 0;
    double lastPresentSeconds = 0;
};

} // namespace engine
