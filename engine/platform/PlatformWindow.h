#pragma once
// The window behind engine::Display, one per platform: sdl/SdlWindow.cpp (SDL2
// video, an OpenGL 3.3 core context) or web/WebWindow.cpp (the page's canvas, WebGL2).
// Internal to engine/platform; each backend's headers stay in its .cpp file.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Display.h"

namespace engine {

class WindowEventQueue;
class TextRasterizer;

struct Display::Window {
    /// Opens the window with its GL context current; null with `why` set when it cannot.
    static std::unique_ptr<Window> Open(const DisplaySettings& settings, std::string& why);
    virtual ~Window() = default;

    /// Swaps the back buffer to the screen.
    virtual void Present() = 0;
    /// Shown on a real display (not hidden, not the offscreen driver).
    virtual bool IsVisible() const = 0;
    /// Translates the pending events into `queue` (dispatched by the caller).
    virtual void Pump(WindowEventQueue& queue) = 0;
    /// Wall-clock seconds since the window opened.
    virtual double Seconds() const = 0;
    virtual void Sleep(double seconds) = 0;
    virtual std::string DriverName() const = 0;
    /// The text rasterizer that goes with this platform (SDL_ttf, or stb_truetype on the web).
    virtual std::unique_ptr<TextRasterizer> CreateTextRasterizer() = 0;

    /// Sets the render scale (RenderScale) for `settings`: a fixed renderScale, else
    /// this platform's choice (by default the pixel budget).
    virtual void ChooseRenderScale(const DisplaySettings& settings);

    /// The platform calls the frames itself (the browser's animation frames) instead
    /// of a loop that runs them: see HandOverFrameLoop.
    virtual bool IsFrameLoopExternal() const { return false; }
    /// Has the platform call `frame` once per displayed frame until it returns false.
    /// Where the loop is external this does not return to the caller.
    virtual void HandOverFrameLoop(std::function<bool()> frame) {
        while (frame()) {
        }
    }
};

} // namespace engine
