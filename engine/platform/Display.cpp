#include "engine/platform/Display.h"

#include <algorithm>

#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/data/Log.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/WindowEventQueue.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

void Display::Window::ChooseRenderScale(const DisplaySettings& s) {
    if (s.renderScale > 0.0f)
        RenderScale::Set(s.renderScale);
    else
        RenderScale::SetPixelBudget(s.renderPixelBudget);
}

std::unique_ptr<Display> Display::Install(Runtime& runtime, const DisplaySettings& settings) {
    return std::unique_ptr<Display>(new Display(runtime, settings));
}

Display::Display(Runtime& rt, const DisplaySettings& s) : runtime(rt), settings(s) {
    std::unique_ptr<Renderer> renderer;
    if (!settings.headless) {
        std::string why;
        window = Window::Open(settings, why);
        if (window) {
            renderer = CreateGlRenderer(why);
            if (!renderer) window.reset();
        }
        if (!window) Log::Warning("no display could be opened (", why, "): running headless with the null renderer");
    }
    if (window) {
        Log::Message("display: ", window->DriverName(), " video, ", Screen::Width(), "x", Screen::Height(), " pixels, ",
                     renderer->Name(), " renderer");
        window->ChooseRenderScale(settings);
        rendering = RenderSystem::Install(runtime, std::move(renderer), window->CreateTextRasterizer());
        rendering->SetAfterFrame([this] { Present(); });
        pumpHookId = runtime.AddPhaseHook(FramePhase::EndOfFrame, [this] { PumpEvents(); });
        Window* w = window.get();
        runtime.SetRealtimeSource([w] { return w->Seconds(); });
        PumpEvents();
    } else {
        rendering = RenderSystem::Install(runtime, nullptr, nullptr);
    }
}

Display::~Display() {
    if (Runtime::CurrentOrNull() == &runtime) {
        if (pumpHookId) runtime.RemovePhaseHook(pumpHookId);
        runtime.SetRealtimeSource(nullptr);
    }
    rendering.reset(); // GL objects go while the context lives
    window.reset();
}

void Display::PumpEvents() {
    if (window) window->Pump(WindowEventQueue::Main());
    WindowEventQueue::Main().Dispatch(runtime, InputQueue::Main());
}

void Display::Present() {
    if (!window) return;
    double start = window->Seconds();
    window->Present();
    // Hold a visible window at the target rate when vsync does not (or runs faster).
    if (window->IsVisible() && settings.targetFrameRate > 0) {
        double period = 1.0 / settings.targetFrameRate;
        double now = window->Seconds();
        if (nextDeadline <= 0 || now - nextDeadline > period) nextDeadline = now;
        nextDeadline += period;
        if (nextDeadline > now) window->Sleep(nextDeadline - now);
    }
    lastPresentSeconds = window->Seconds() - start;
}

double Display::NextFrameDelta() {
    double fallback = 1.0 / std::max(1, settings.targetFrameRate > 0 ? settings.targetFrameRate : 60);
    if (!window) return fallback;
    double now = window->Seconds();
    double delta = lastFrameStart < 0 ? fallback : now - lastFrameStart;
    lastFrameStart = now;
    return std::clamp(delta, 0.0, 0.25);
}

bool Display::IsFrameLoopExternal() const { return window && window->IsFrameLoopExternal(); }

void Display::HandOverFrameLoop(std::function<bool()> frame) {
    if (window)
        window->HandOverFrameLoop(std::move(frame));
    else
        while (frame()) {
        }
}

} // namespace engine
