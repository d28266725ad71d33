#include "engine/platform/PlatformWindow.h"

#include <algorithm>
#include <cstdlib>

#include <SDL2/SDL.h>

#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/TerminationSignal.h"
#include "engine/platform/WindowEventQueue.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

namespace {

class SdlWindow final : public Display::Window {
public:
    SdlWindow(SDL_Window* w, SDL_GLContext c, bool visible)
        : window(w), context(c), isVisible(visible), start(SDL_GetPerformanceCounter()) {
        int pixelsW = 0, pixelsH = 0;
        SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
        Screen::SetSize(pixelsW, pixelsH);
        UpdateScale();
        float dpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0) Screen::SetDpi(dpi);
    }
    ~SdlWindow() override {
        TerminationSignal::Uninstall();
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Present() override { SDL_GL_SwapWindow(window); }
    bool IsVisible() const override { return isVisible; }
    std::string DriverName() const override {
        const char* name = SDL_GetCurrentVideoDriver();
        return name ? name : "";
    }

    double Seconds() const override {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    void Sleep(double seconds) override {
        if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    }
    std::unique_ptr<TextRasterizer> CreateTextRasterizer() override { return CreateTtfTextRasterizer(); }

    void Pump(WindowEventQueue& queue) override {
        using T = WindowEvent::Type;
        if (TerminationSignal::Received()) queue.Push(WindowEvent{T::Quit});
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            WindowEvent w;
            switch (e.type) {
            case SDL_QUIT: w.type = T::Quit; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: {
                    UpdateScale();
                    w.type = T::Resized;
                    SDL_GL_GetDrawableSize(window, &w.width, &w.height);
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST: w.type = T::FocusLost; break;
                case SDL_WINDOWEVENT_MINIMIZED: w.type = T::Minimized; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: w.type = T::FocusGained; break;
                case SDL_WINDOWEVENT_RESTORED: w.type = T::Restored; break;
                default: continue;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) continue; // touches arrive as touches
                w.type = e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp;
                w.button = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 0;
                w.x = static_cast<float>(e.button.x);
                w.y = static_cast<float>(e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                w.type = T::MouseMove;
                w.x = static_cast<float>(e.motion.x);
                w.y = static_cast<float>(e.motion.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                w.type = e.type == SDL_FINGERDOWN ? T::FingerDown : e.type == SDL_FINGERUP ? T::FingerUp : T::FingerMove;
                w.finger = static_cast<long long>(e.tfinger.fingerId);
                w.x = e.tfinger.x;
                w.y = e.tfinger.y;
                break;
            default: continue;
            }
            queue.Push(w);
        }
    }

private:
    void UpdateScale() {
        int w = 0, h = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        SDL_GetWindowSize(window, &ww, &wh);
        WindowEventQueue::Main().Mapper().pixelsPerPoint = {ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f,
                                                            wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f};
    }

    SDL_Window* window;
    SDL_GLContext context;
    bool isVisible;
    Uint64 start;
};

} // namespace

std::unique_ptr<Display::Window> Display::Window::Open(const DisplaySettings& s, std::string& why) {
    if (s.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // One pointer from the mouse and touches from the touch screen; never one dressed as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL's own handlers would turn SIGTERM into an ordinary quit event, and a run
    // could not tell a terminated attempt from a window closed by its user.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The click that brings the window to the front is a press like any other: it can start a stroke.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
#if defined(__linux__)
    // No display server named: nothing to probe (and Wayland's client library would print
    // its own complaint about the session). A driver asked for by name is still tried.
    if (!s.offscreen && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    bool offscreenDriver = driver == "offscreen";
    // Without a display SDL falls back to drivers that show nothing: that is no window,
    // unless the offscreen driver was asked for (the setting, or SDL_VIDEODRIVER).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool offscreenAsked = s.offscreen || (asked && std::string(asked) == "offscreen");
    if ((offscreenDriver && !offscreenAsked) || driver == "dummy") {
        why = "only SDL's " + driver + " video driver started";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.hidden || offscreenDriver) flags |= SDL_WINDOW_HIDDEN;
    int width = std::max(1, s.width), height = std::max(1, s.height);
    if (s.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the desktop's size from the start: where nothing resizes a
        // fullscreen window (an X server without a window manager), a window of the
        // windowed size would show a crop of the full-size frames drawn into it.
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    SDL_Window* window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        why = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    bool visible = !(s.hidden || offscreenDriver);
    // Only with a window whose pump turns a noted signal into a quit.
    TerminationSignal::Install();
    return std::make_unique<SdlWindow>(window, context, visible);
}

} // namespace engine
