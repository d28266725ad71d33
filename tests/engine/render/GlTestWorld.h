#pragma once
// A small world drawn by the real GL renderer in a hidden window (SDL's offscreen
// driver without a display, or Xvfb). Tests that need it skip when no GL context
// can be made. Suites that use it are named "GL...", so that they can be run (or
// left out) as a group: --gtest_filter='GL*' or ctest -R '\.GL'.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/object/Color.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Screen.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

namespace testsupport {

class GlTestWorld {
public:
    /// A hidden 540 x 960 window (or `width` x `height`).
    explicit GlTestWorld(int width = engine::Screen::DEFAULT_WIDTH, int height = engine::Screen::DEFAULT_HEIGHT) {
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
        runtime = std::make_unique<engine::Runtime>();
        engine::DisplaySettings settings;
        settings.hidden = true;
        settings.vsync = false;
        settings.targetFrameRate = 0;
        settings.width = width;
        settings.height = height;
        display = engine::Display::Install(*runtime, settings);
        display->Rendering().SetKeepFrames(true);
    }
    ~GlTestWorld() {
        runtime.reset();
        display.reset();
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
        engine::Resources::ClearCache();
    }

    bool HasGl() const { return !display->IsHeadless(); }
    engine::Runtime& Runtime() { return *runtime; }
    engine::Scene& Scene() { return runtime->GetScene(); }
    engine::RenderSystem& Rendering() { return display->Rendering(); }

    /// Runs one frame (which draws) and keeps its image.
    void Frame() { runtime->RunFrame(1.0 / 60.0); }

    /// Pixel of the last frame, (0, 0) the lower-left one.
    engine::Color Pixel(int x, int y) const {
        const auto& f = display->Rendering().LastFrame();
        if (x < 0 || y < 0 || x >= f.width || y >= f.height) return engine::Color::Clear();
        const std::uint8_t* p = &f.rgba[(static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    engine::Camera& MakeCamera(glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f),
                               engine::Color background = engine::Color::Black()) {
        engine::GameObject& o = Scene().CreateGameObject("Camera");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        auto* camera = o.AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        return *camera;
    }

    /// A primitive with an unlit material of `color` (or `material`).
    engine::GameObject& MakePrimitive(const std::string& primitive, glm::vec3 size, glm::vec3 position, engine::Color color,
                                      std::shared_ptr<engine::Material> material = nullptr) {
        engine::GameObject& o = Scene().CreateGameObject(primitive);
        o.GetTransform().SetPosition(position);
        auto* filter = o.AddComponent<engine::MeshFilter>();
        filter->mesh = engine::MeshFilter::MakePrimitive(primitive, size);
        auto* renderer = o.AddComponent<engine::MeshRenderer>();
        if (!material) {
            material = std::make_shared<engine::Material>("Unlit/Color");
            material->SetColor("_Color", color);
        }
        renderer->SetSharedMaterial(material);
        return o;
    }

private:
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::Display> display;
};

/// Channels within `tolerance` (0..1).
inline bool Near(const engine::Color& a, const engine::Color& b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(const engine::Color& c) {
    // Appended in steps: gcc 12 warns falsely (-Wrestrict) on "(" + a temporary string once inlined.
    std::string text = "(";
    text += std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " + std::to_string(c.a) + ")";
    return text;
}

} // namespace testsupport

#define SKIP_WITHOUT_GL(world)                                                                                                   \
    if (!(world).HasGl()) GTEST_SKIP() << "no GL context (no display and no offscreen driver)"
