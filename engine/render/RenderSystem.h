#pragma once
// RenderSystem: rendering installed on a runtime. Every frame, in the Render
// phase, it draws the current scene through its pipeline and backend, then takes
// the screenshots that are due.
//
//   auto rendering = RenderSystem::Install(runtime);                  // null backend (headless)
//   auto rendering = RenderSystem::Install(runtime, CreateGlRenderer(why)); // a GL context is current
//   rendering->Screenshots().Add("a.png", 0.5);
//   rendering->RequestScreenshot("now.png");                          // the next frame
//
// The system is the renderer's owner and makes it Renderer::Current() while it
// lives. Destroying it removes the hook and waits for pending PNG files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/ScreenshotSchedule.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

class RenderPipeline;
class Runtime;
class ScreenshotWriter;

class RenderSystem {
public:
    /// The resource (a .json) that lists the programs the game's first frame draws
    /// with: {"programs": [{"shader": "Lit/Color", "variants": ["_Glossiness"]}, ...]}.
    static constexpr const char* FIRST_FRAME_PROGRAMS = "Shaders/FirstFrame";

    /// `renderer` null: the null backend. `text` null: no text is drawn.
    static std::unique_ptr<RenderSystem> Install(Runtime& runtime, std::unique_ptr<Renderer> renderer = nullptr,
                                                 std::unique_ptr<TextRasterizer> text = nullptr);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The installed system, or null.
    static RenderSystem* Current();

    Renderer& GetRenderer() { return *renderer; }
    bool IsHeadless() const;

    /// Draws one frame now (the Render hook does this every frame).
    void RenderFrame();

    /// A PNG of the next drawn frame at `path`.
    void RequestScreenshot(std::string path);
    ScreenshotSchedule& Screenshots() { return schedule; }

    /// With `keep`, every drawn frame is read back before it is presented (tests, tools).
    void SetKeepFrames(bool keep) { isKeepingFrames = keep; }
    struct FrameImage {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba; ///< rows bottom to top
    };
    /// The last kept frame (empty before one is kept, and with the null renderer).
    const FrameImage& LastFrame() const { return lastFrame; }

    /// Called after every drawn frame (the window presents here).
    void SetAfterFrame(std::function<void()> callback) { afterFrame = std::move(callback); }
    /// Frames drawn so far.
    int FramesDrawn() const { return framesDrawn; }

private:
    /// Starts the programs the first frame draws with (FIRST_FRAME_PROGRAMS) when the
    /// driver compiles in parallel.
    void PrepareFirstFrame();
    RenderSystem(Runtime& runtime, std::unique_ptr<Renderer> renderer, std::unique_ptr<TextRasterizer> text);
    void Capture(const std::vector<std::string>& paths);

    Runtime* runtime;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderPipeline> pipeline;
    std::unique_ptr<ScreenshotWriter> writer;
    ScreenshotSchedule schedule;
    std::vector<std::string> requested;
    std::function<void()> afterFrame;
    int hookId = 0;
    int framesDrawn = 0;
    bool isWarnedHeadlessShots = false;
    bool isKeepingFrames = false;
    FrameImage lastFrame;
    RenderSystem* previous = nullptr;
};

} // namespace engine
