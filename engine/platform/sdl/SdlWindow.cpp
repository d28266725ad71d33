#include "engine/platform/sdl/SdlWindow.h"

#if TUMBLE_HAS_GL

#include <algorithm>
#include <map>

#include <SDL2/SDL.h>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/InputQueue.h"

namespace engine {

namespace {

class SdlWindow final : public Display::Window {
public:
    SdlWindow(SDL_Window* w, SDL_GLContext c, bool visible, bool vsync)
        : window(w), context(c), isVisible(visible), hasVsync(vsync), start(SDL_GetPerformanceCounter()) {
        UpdateScreenSize();
        float dpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0) Screen::SetDpi(dpi);
    }
    ~SdlWindow() override {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Present() override { SDL_GL_SwapWindow(window); }
    bool IsVisible() const override { return isVisible; }
    bool HasVsync() const override { return hasVsync; }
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

    void Pump(Runtime& runtime, InputQueue& input) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: runtime.RequestQuit(); break;
            case SDL_WINDOWEVENT: OnWindowEvent(runtime, e.window); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
                int button = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 0;
                glm::vec2 p = FromWindow(e.button.x, e.button.y);
                input.Push(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(p, button) : InputEvent::PointerUp(p, button));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.Push(InputEvent::PointerMove(FromWindow(e.motion.x, e.motion.y)));
                break;
            case SDL_FINGERDOWN: {
                int id = NewFinger(e.tfinger.fingerId);
                input.Push(InputEvent::TouchBegan(id, FromTouch(e.tfinger.x, e.tfinger.y)));
                break;
            }
            case SDL_FINGERMOTION: {
                auto it = fingers.find(e.tfinger.fingerId);
                if (it != fingers.end()) input.Push(InputEvent::TouchMoved(it->second, FromTouch(e.tfinger.x, e.tfinger.y)));
                break;
            }
            case SDL_FINGERUP: {
                auto it = fingers.find(e.tfinger.fingerId);
                if (it == fingers.end()) break;
                input.Push(InputEvent::TouchEnded(it->second, FromTouch(e.tfinger.x, e.tfinger.y)));
                fingers.erase(it);
                break;
            }
            default: break;
            }
        }
    }

private:
    void UpdateScreenSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        Screen::SetSize(w, h);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        scaleX = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
        scaleY = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f;
    }

    void OnWindowEvent(Runtime& runtime, const SDL_WindowEvent& w) {
        switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: runtime.SetApplicationPaused(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: runtime.SetApplicationPaused(false); break;
        default: break;
        }
    }

    /// Window coordinates (top-left origin) to screen pixels (lower-left origin).
    glm::vec2 FromWindow(int x, int y) const {
        return {static_cast<float>(x) * scaleX, static_cast<float>(Screen::Height()) - static_cast<float>(y) * scaleY};
    }
    /// Touch coordinates are fractions of the window, top-left origin.
    glm::vec2 FromTouch(float x, float y) const {
        return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
    }
    /// The smallest finger number from 1 not held by another touch.
    int NewFinger(SDL_FingerID sdlId) {
        int id = 1;
        while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& held) { return held.second == id; })) ++id;
        fingers[sdlId] = id;
        return id;
    }

    SDL_Window* window;
    SDL_GLContext context;
    bool isVisible, hasVsync;
    Uint64 start;
    float scaleX = 1.0f, scaleY = 1.0f;
    std::map<SDL_FingerID, int> fingers;
};

} // namespace

std::unique_ptr<Display::Window> Display::Window::Open(const DisplaySettings& s, std::string& why) {
    if (s.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // One pointer from the mouse and touches from the touch screen; never one dressed as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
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
    bool offscreenDriver = std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "offscreen";
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.hidden || offscreenDriver) flags |= SDL_WINDOW_HIDDEN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(1, s.width), std::max(1, s.height), flags);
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
    bool vsync = s.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!s.vsync) SDL_GL_SetSwapInterval(0);
    bool visible = !(s.hidden || offscreenDriver);
    return std::make_unique<SdlWindow>(window, context, visible, vsync);
}

} // namespace engine

#else

namespace engine {

std::unique_ptr<Display::Window> Display::Window::Open(const DisplaySettings&, std::string& why) {
    why = "this build has no window support";
    return nullptr;
}

} // namespace engine

#endif
