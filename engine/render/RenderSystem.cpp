#include "engine/render/RenderSystem.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenshotWriter.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
thread_local RenderSystem* currentSystem = nullptr;
}

std::unique_ptr<RenderSystem> RenderSystem::Install(Runtime& runtime, std::unique_ptr<Renderer> renderer,
                                                    std::unique_ptr<TextRasterizer> text) {
    if (!renderer) renderer = std::make_unique<NullRenderer>();
    return std::unique_ptr<RenderSystem>(new RenderSystem(runtime, std::move(renderer), std::move(text)));
}

RenderSystem::RenderSystem(Runtime& rt, std::unique_ptr<Renderer> r, std::unique_ptr<TextRasterizer> text)
    : runtime(&rt), renderer(std::move(r)) {
    Renderer::SetCurrent(renderer.get());
    pipeline = std::make_unique<RenderPipeline>(*renderer, std::move(text));
    if (renderer->CompilesInParallel()) PrepareFirstFrame();
    writer = std::make_unique<ScreenshotWriter>();
    hookId = runtime->AddPhaseHook(FramePhase::Render, [this] { RenderFrame(); });
    previous = currentSystem;
    currentSystem = this;
}

RenderSystem::~RenderSystem() {
    // The runtime may already be gone (it owns the scene, which goes first).
    if (Runtime::CurrentOrNull() == runtime) runtime->RemovePhaseHook(hookId);
    writer.reset(); // finishes the files
    pipeline.reset();
    if (Renderer::Current() == renderer.get()) Renderer::SetCurrent(previous ? previous->renderer.get() : nullptr);
    renderer.reset();
    if (currentSystem == this) currentSystem = previous;
}

RenderSystem* RenderSystem::Current() { return currentSystem; }

void RenderSystem::PrepareFirstFrame() {
    // The programs the first frame draws with, listed beside the shaders: the driver
    // compiles them while the scene loads instead of the first frame waiting for each
    // in turn. Only those: a program started early that the frame does not need
    // would queue in front of the ones it does.
    auto text = Resources::ReadText(std::string(FIRST_FRAME_PROGRAMS), ".json");
    if (!text) return;
    int started = 0;
    nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    const nlohmann::json* programs = list.is_object() && list.contains("programs") ? &list["programs"] : nullptr;
    if (!programs || !programs->is_array()) {
        Log::Warning(FIRST_FRAME_PROGRAMS, ".json: no \"programs\" list; nothing compiled ahead");
        return;
    }
    for (const nlohmann::json& program : *programs) {
        if (!program.is_object() || !program.value("shader", nlohmann::json()).is_string()) continue;
        std::vector<std::string> variants;
        for (const nlohmann::json& key : program.value("variants", nlohmann::json::array()))
            if (key.is_string()) variants.push_back(key.get<std::string>());
        renderer->PrepareProgram(program["shader"].get<std::string>(), variants);
        ++started;
    }
    Log::Message("shaders: ", started, " programs compiling in parallel from the start");
}

bool RenderSystem::IsHeadless() const { return renderer->IsNull(); }

void RenderSystem::RenderFrame() {
    pipeline->RenderFrame();
    ++framesDrawn;
    std::vector<std::string> due = schedule.Due(Time::GameTime());
    due.insert(due.end(), requested.begin(), requested.end());
    requested.clear();
    if (!due.empty()) Capture(due);
    if (isKeepingFrames && !renderer->IsNull()) {
        lastFrame.width = Screen::Width();
        lastFrame.height = Screen::Height();
        if (!renderer->ReadPixels(nullptr, 0, 0, lastFrame.width, lastFrame.height, lastFrame.rgba)) lastFrame = FrameImage{};
    }
    writer->Poll();
    if (afterFrame) afterFrame();
}

void RenderSystem::RequestScreenshot(std::string path) { requested.push_back(std::move(path)); }

void RenderSystem::Capture(const std::vector<std::string>& paths) {
    if (renderer->IsNull()) {
        if (!isWarnedHeadlessShots)
            Log::Error("screenshots need the GL renderer (a display, Xvfb or the offscreen driver); none taken");
        isWarnedHeadlessShots = true;
        return;
    }
    int w = Screen::Width(), h = Screen::Height();
    std::vector<std::uint8_t> rgba;
    if (!renderer->ReadPixels(nullptr, 0, 0, w, h, rgba)) {
        Log::Error("cannot read the frame back for a screenshot");
        return;
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255; // a screen is opaque, whatever blending left in alpha
    for (const std::string& path : paths) {
        // Fail early, in one line, when the folder is missing; write errors come later from the writer.
        std::filesystem::path parent = std::filesystem::path(path).parent_path();
        std::error_code ec;
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
            Log::Error("cannot write the screenshot \"", path, "\": no folder \"", parent.string(), "\"");
            continue;
        }
        writer->Submit(path, w, h, rgba);
    }
}

} // namespace engine
