// The window behind engine::Display in the browser build: the page's canvas with a
// WebGL2 context, input from emscripten's html5 events, frames driven by the
// browser's animation frames.
//
// Input: every finger is a touch (fractions of the canvas, like SDL's); the mouse
// is the pointer on desktop browsers (canvas CSS pixels, times the device pixel
// ratio). Fingers and pens come from pointer events with every coalesced sample:
// a browser that draws few frames a second merges the moves of a frame into one
// event, and the samples it merged are still in it. Touch handlers only prevent
// the default action, so the page neither scrolls nor zooms, and the browser
// sends no imitation mouse events after a touch.
// A hidden tab (visibilitychange) minimises: the application pauses, with its sound,
// and after that one frame the loop stops until the tab is shown again: a hidden
// page draws nothing and keeps the GPU idle (browsers only slow it down).
// The canvas's drawing buffer follows its CSS size times devicePixelRatio; a change
// of either (rotation, zoom, a moved window) is a resize.
// The render scale starts from the device pixel ratio and follows the frame time
// (AdaptiveRenderScale), unless the page asked for a fixed one.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/data/Log.h"
#include "engine/object/Screen.h"
#include "engine/platform/DeviceFeedback.h"
#include "engine/platform/WindowEventQueue.h"
#include "engine/platform/PlatformWindow.h"
#include "engine/platform/web/PageFeedback.h"
#include "engine/render/AdaptiveRenderScale.h"
#include "engine/render/RenderScale.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

namespace {

const char* const CANVAS = "#canvas";

// The JavaScript inside EM_JS and EM_ASM is not C++: it stays as written.
// clang-format off
// The page's contract (shell.html): it shows the game once the first frame is out.
EM_JS(void, NotifyFramePresented, (int frame), {
    if (typeof Module !== 'undefined' && Module['onFramePresented']) Module['onFramePresented'](frame);
});

// Fingers and pens: every sample of every pointer event, coalesced ones included,
// queued as (kind 0 down / 1 move / 2 up, pointer id, x, y as fractions of the canvas).
EM_JS(void, ListenToFingers, (), {
    var canvas = document.querySelector('#canvas');
    if (!canvas) return;
    var queue = Module['tumbleFingerSamples'] = [];
    var push = function (kind, e) {
        var r = canvas.getBoundingClientRect();
        queue.push(kind, e.pointerId, r.width > 0 ? (e.clientX - r.left) / r.width : 0,
                   r.height > 0 ? (e.clientY - r.top) / r.height : 0);
    };
    var isFinger = function (e) { return e.pointerType === 'touch' || e.pointerType === 'pen'; };
    canvas.addEventListener('pointerdown', function (e) { if (isFinger(e)) push(0, e); });
    // Moves and lifts anywhere: a finger that leaves the canvas still ends its stroke.
    // The page's figures (window.tumbleline): finger move events and the samples they held.
    var page = window['tumbleline'] = window['tumbleline'] || {};
    page['fingerMoveEvents'] = 0;
    page['fingerMoveSamples'] = 0;
    window.addEventListener('pointermove', function (e) {
        if (!isFinger(e)) return;
        var samples = e.getCoalescedEvents ? e.getCoalescedEvents() : [];
        if (!samples.length) samples = [e];
        page['fingerMoveEvents']++;
        page['fingerMoveSamples'] += samples.length;
        for (var i = 0; i < samples.length; i++) push(1, samples[i]);
    });
    var lift = function (e) { if (isFinger(e)) push(2, e); };
    window.addEventListener('pointerup', lift);
    window.addEventListener('pointercancel', lift);
});

// Moves up to `max` queued samples (four numbers each) into `out`; returns how many.
EM_JS(int, TakeFingerSamples, (double* out, int max), {
    var queue = Module['tumbleFingerSamples'];
    if (!queue || !queue.length) return 0;
    var n = Math.min(max, queue.length / 4);
    for (var i = 0; i < n * 4; i++) HEAPF64[(out >> 3) + i] = queue[i];
    queue.splice(0, n * 4);
    return n;
});

// A step of the page's start, as a performance mark (shell.html's page.mark).
EM_JS(void, MarkStartStep, (const char* step), {
    var page = typeof window !== 'undefined' ? window.tumbleline : null;
    if (page && page.mark) page.mark(UTF8ToString(step));
});

// The insets of the page's safe area (shell.html's #safe-area box, padded by the
// browser's env(safe-area-inset-*)), in CSS pixels: top, right, bottom, left.
EM_JS(void, ReadSafeAreaInsets, (double* out), {
    var box = document.getElementById('safe-area');
    var style = box ? getComputedStyle(box) : null;
    var sides = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
    for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = style ? (parseFloat(style[sides[i]]) || 0) : 0;
});

EM_JS(int, PageHasCanvas, (), {
    return (typeof document !== 'undefined' && document.querySelector('#canvas')) ? 1 : 0;
});

class WebWindow final : public Display::Window {
public:
    explicit WebWindow(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE c) : context(c), start(emscripten_get_now()) {
        Measure(true);
        pending.clear();  // the first size is set directly, not as an event
        Screen::SetSize(pixelsWidth, pixelsHeight);
        MeasureSafeArea();
        const char* target = CANVAS;
        emscripten_set_touchstart_callback(target, this, true, OnTouch);
        emscripten_set_touchmove_callback(target, this, true, OnTouch);
        emscripten_set_touchend_callback(target, this, true, OnTouch);
        emscripten_set_touchcancel_callback(target, this, true, OnTouch);
        ListenToFingers();
        // Down on the canvas; moves and release anywhere, so a drag that leaves the canvas ends.
        emscripten_set_mousedown_callback(target, this, true, OnMouse);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnMouse);
        emscripten_set_visibilitychange_callback(this, true, OnVisibility);
        // Some browsers fire only focus changes when another app covers the page.
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnFocus);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnFocus);
        DeviceFeedback::Install(CreatePageFeedback());
        MarkStartStep("display-open");
    }
    ~WebWindow() override {
        DeviceFeedback::Install(nullptr);
        emscripten_html5_remove_all_event_listeners();
        emscripten_webgl_destroy_context(context);
    }

    void Present() override {
        // The browser shows the canvas when the frame's callback returns.
        NotifyFramePresented(++framesPresented);
    }
    bool IsVisible() const override { return true; }
    std::string DriverName() const override { return "html5"; }
    double Seconds() const override { return (emscripten_get_now() - start) / 1000.0; }
    // The browser paces the frames; a frame never waits.
    void Sleep(double) override {}
    std::unique_ptr<TextRasterizer> CreateTextRasterizer() override { return CreateStbTextRasterizer(); }

    void ChooseRenderScale(const DisplaySettings& settings) override {
        if (settings.renderScale > 0.0f) {
            RenderScale::Set(settings.renderScale);
            return;
        }
        adaptiveScale = std::make_unique<AdaptiveRenderScale>(AdaptiveRenderScale::InitialFor(pixelRatio),
                                                              AdaptiveRenderScale::LowestFor(pixelRatio));
        RenderScale::Set(adaptiveScale->Scale());
        Log::Message("render scale ", adaptiveScale->Scale(), " at device pixel ratio ", pixelRatio, ", adapted to the frame time");
    }

    bool IsFrameLoopExternal() const override { return true; }
    void HandOverFrameLoop(std::function<bool()> frame) override {
        loopFrame = std::move(frame);
        MarkStartStep("frame-loop");
        // Never returns: emscripten leaves main by unwinding, and the browser calls
        // one frame per animation frame from now on.
        emscripten_set_main_loop_arg(
            [](void* arg) {
                auto* self = static_cast<WebWindow*>(arg);
                if (self->framesPresented == 0) MarkStartStep("first-frame-begins");
                self->AdaptRenderScale();
                if (!self->loopFrame()) {
                    emscripten_cancel_main_loop();
                    return;
                }
                // This frame has paused the game (its pump saw the page hidden): no more until shown.
                if (self->isHidden && !self->isLoopPaused) {
                    self->isLoopPaused = true;
                    emscripten_pause_main_loop();
                }
            },
            this, 0, 1);
    }

    void Pump(WindowEventQueue& queue) override {
        Measure(false);
        MeasureSafeArea();
        TakeFingers();
        for (const WindowEvent& e : pending) queue.Push(e);
        pending.clear();
    }

private:
    /// Feeds the time since the previous animation frame to the adaptive render scale.
    void AdaptRenderScale() {
        const double now = Seconds();
        if (adaptiveScale && lastFrameAt > 0) {
            const float before = adaptiveScale->Scale();
            const float scale = adaptiveScale->OnFrame(now - lastFrameAt, now);
            if (scale != before) {
                RenderScale::Set(scale);
                Log::Message("render scale ", scale, " (was ", before, ")");
            }
        }
        lastFrameAt = now;
    }
    void NotePointer(bool isDown) {
        if (!adaptiveScale) return;
        isDown ? adaptiveScale->OnPointerDown() : adaptiveScale->OnPointerUp(Seconds());
    }

    // The canvas's CSS size and the device pixel ratio; a change queues a resize.
    void Measure(bool force) {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(CANVAS, &cssW, &cssH);
        double ratio = emscripten_get_device_pixel_ratio();
        if (!force && cssW == cssWidth && cssH == cssHeight && ratio == pixelRatio) return;
        cssWidth = cssW;
        cssHeight = cssH;
        pixelRatio = ratio > 0 ? ratio : 1.0;
        pixelsWidth = std::max(1, static_cast<int>(std::lround(cssW * pixelRatio)));
        pixelsHeight = std::max(1, static_cast<int>(std::lround(cssH * pixelRatio)));
        emscripten_set_canvas_element_size(CANVAS, pixelsWidth, pixelsHeight);
        WindowEventQueue::Main().Mapper().pixelsPerPoint = {cssW > 0 ? static_cast<float>(pixelsWidth / cssW) : 1.0f,
                                 cssH > 0 ? static_cast<float>(pixelsHeight / cssH) : 1.0f};
        // CSS pixels are 1/96 inch.
        Screen::SetDpi(static_cast<float>(96.0 * pixelRatio));
        WindowEvent e;
        e.type = WindowEvent::Type::Resized;
        e.width = pixelsWidth;
        e.height = pixelsHeight;
        pending.push_back(e);
    }

    // The page's safe area in device pixels: read every frame, as turning the phone or
    // showing the browser's bars changes it without a resize of the canvas.
    void MeasureSafeArea() {
        double css[4];
        ReadSafeAreaInsets(css);
        auto pixels = [&](double v) { return static_cast<int>(std::lround(v * pixelRatio)); };
        const ScreenInsets insets{pixels(css[0]), pixels(css[1]), pixels(css[2]), pixels(css[3])};
        if (insets == Screen::SafeAreaInsets()) return;
        Screen::SetSafeAreaInsets(insets);
        Log::Message("safe area insets ", insets.top, ",", insets.right, ",", insets.bottom, ",", insets.left,
                     " pixels (top, right, bottom, left)");
    }

    // The fingers' positions come from the pointer events (ListenToFingers); the touch
    // events are only kept from doing what the browser would do with them.
    static EM_BOOL OnTouch(int, const EmscriptenTouchEvent*, void*) {
        return EM_TRUE;  // no scrolling, zooming, pull-to-refresh or imitation mouse events
    }

    void TakeFingers() {
        using T = WindowEvent::Type;
        constexpr int BATCH = 64;
        double samples[BATCH * 4];
        for (int n; (n = TakeFingerSamples(samples, BATCH)) > 0;)
            for (int i = 0; i < n; ++i) {
                const double* s = samples + i * 4;
                WindowEvent e;
                e.type = s[0] == 0 ? T::FingerDown : s[0] == 1 ? T::FingerMove : T::FingerUp;
                if (e.type != T::FingerMove) NotePointer(e.type == T::FingerDown);
                e.finger = static_cast<long long>(s[1]);
                e.x = static_cast<float>(s[2]);
                e.y = static_cast<float>(s[3]);
                pending.push_back(e);
            }
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* arg) {
        auto* self = static_cast<WebWindow*>(arg);
        using T = WindowEvent::Type;
        WindowEvent e;
        e.type = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? T::MouseDown : type == EMSCRIPTEN_EVENT_MOUSEUP ? T::MouseUp : T::MouseMove;
        if (e.type == T::MouseUp && !self->isMouseDown) return EM_FALSE;
        if (e.type == T::MouseDown) self->isMouseDown = true;
        if (e.type == T::MouseUp) self->isMouseDown = false;
        if (e.type != T::MouseMove) self->NotePointer(e.type == T::MouseDown);
        e.button = event->button == 2 ? 1 : event->button == 1 ? 2 : 0;
        // Canvas CSS pixels: the canvas covers the page from its top-left corner.
        double left = 0, top = 0;
        self->CanvasOrigin(left, top);
        e.x = static_cast<float>(event->clientX - left);
        e.y = static_cast<float>(event->clientY - top);
        self->pending.push_back(e);
        return EM_TRUE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
        auto* self = static_cast<WebWindow*>(arg);
        WindowEvent e;
        e.type = event->hidden ? WindowEvent::Type::Minimized : WindowEvent::Type::Restored;
        self->pending.push_back(e);
        self->isHidden = event->hidden;
        if (!self->isHidden && self->isLoopPaused) {
            self->isLoopPaused = false;
            emscripten_resume_main_loop();
        }
        return EM_FALSE;
    }

    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* arg) {
        auto* self = static_cast<WebWindow*>(arg);
        WindowEvent e;
        e.type = type == EMSCRIPTEN_EVENT_BLUR ? WindowEvent::Type::FocusLost : WindowEvent::Type::FocusGained;
        self->pending.push_back(e);
        return EM_FALSE;
    }

    void CanvasOrigin(double& left, double& top) const {
        left = EM_ASM_DOUBLE({ var c = document.querySelector('#canvas'); return c ? c.getBoundingClientRect().left : 0; });
        top = EM_ASM_DOUBLE({ var c = document.querySelector('#canvas'); return c ? c.getBoundingClientRect().top : 0; });
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context;
    double start;
    double cssWidth = 0, cssHeight = 0, pixelRatio = 1;
    int pixelsWidth = 1, pixelsHeight = 1;
    bool isMouseDown = false;
    bool isHidden = false;      // the page's visibility, as last reported
    bool isLoopPaused = false;  // the browser calls no frames
    int framesPresented = 0;
    std::vector<WindowEvent> pending;  // from the browser's callbacks, until the frame's pump
    std::function<bool()> loopFrame;
    std::unique_ptr<AdaptiveRenderScale> adaptiveScale;  // null with a fixed scale
    double lastFrameAt = 0;
};

} // namespace

std::unique_ptr<Display::Window> Display::Window::Open(const DisplaySettings&, std::string& why) {
    if (!PageHasCanvas()) {
        why = "there is no page with a canvas (running outside a browser)";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0) {
        why = "this browser has no WebGL2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    // Shader compilation beside the frames where the browser has it: the renderer
    // then starts every program while the scene loads.
    emscripten_webgl_enable_extension(context, "KHR_parallel_shader_compile");
    return std::make_unique<WebWindow>(context);
}

} // namespace engine
