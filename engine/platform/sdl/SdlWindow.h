#pragma once
// The window behind engine::Display (SDL2 video, an OpenGL 3.3 core context).
// Internal to engine/platform; the SDL headers stay in SdlWindow.cpp.
#include <memory>
#include <string>

#include "engine/platform/Display.h"

namespace engine {

class WindowEventQueue;

struct Display::Window {
    /// Opens the window with its GL context current; null with `why` set when it cannot.
    static std::unique_ptr<Window> Open(const DisplaySettings& settings, std::string& why);
    virtual ~Window() = default;

    /// Swaps the back buffer to the screen.
    virtual void Present() = 0;
    /// Shown on a real display (not hidden, not the offscreen driver).
    virtual bool IsVisible() const = 0;
    virtual bool HasVsync() const = 0;
    /// Translates the pending events into `queue` (dispatched by the caller).
    virtual void Pump(WindowEventQueue& queue) = 0;
    /// Wall-clock seconds since the window opened.
    virtual double Seconds() const = 0;
    virtual void Sleep(double seconds) = 0;
    virtual std::string DriverName() const = 0;
};

} // namespace engine
