// A fixed scene drawn by the GL renderer and compared with a stored image: the
// sky, stage 1's course and coins, a drawn body, towers in the height fog, the
// light, and a UI text. Small differences are tolerated (a few levels per channel
// on a few pixels); a real change of look fails. After an intended change of
// look, rebuild the stored image with TUMBLE_UPDATE_GOLDEN=1 and look at it.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "Scripts/scenery/BackgroundStage.h"
#include "Scripts/GameRegistration.h"
#include "Scripts/body/ModelView.h"
#include "Scripts/scenery/PostProcessHeightFog.h"
#include "Scripts/scenery/SceneryRegistration.h"
#include "engine/loop/Application.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Scene.h"
#include "engine/data/Random.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"

namespace {

const std::filesystem::path GOLDEN = std::filesystem::path(TUMBLE_GOLDEN_DIR) / "FixedScene.png";

void BuildScene(engine::Scene& scene) {
    engine::RenderSettings::SetSkybox(engine::Resources::Load<engine::Material>("Materials/Sky"));
    engine::RenderSettings::SetAmbientMode(engine::AmbientMode::Trilight);
    engine::RenderSettings::SetAmbientSkyColor(engine::Color::White() * 0.632f);
    engine::RenderSettings::SetAmbientEquatorColor(engine::Color::White() * 0.7735849f);
    engine::RenderSettings::SetAmbientGroundColor(engine::Color::White() * 0.4463553f);

    engine::GameObject& eye = scene.CreateGameObject("Main Camera");
    eye.GetTransform().SetPosition({0, 7, -6});
    eye.GetTransform().SetEulerAngles({28, 0, 0});
    auto* camera = eye.AddComponent<engine::Camera>();
    camera->farClipPlane = 1000;
    auto* fog = eye.AddComponent<PostProcessHeightFog>();
    fog->camera = engine::Ref<engine::Camera>(camera);
    fog->material = engine::Resources::Load<engine::Material>("Materials/HeightFog");

    engine::GameObject& sun = scene.CreateGameObject("Directional Light");
    sun.GetTransform().SetEulerAngles({50, -35, 0});
    sun.AddComponent<engine::Light>()->intensity = 0.5f;

    engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/Game/Courses/Manual/Stage1"), nullptr);
    engine::Random::InitState(99);
    engine::GameObject* field =
        engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/Scenery/BackgroundStage"), nullptr);
    field->GetComponent<BackgroundStage>()->CreateBackgroundStage(800);

    ModelView* body = ModelView::Create(nullptr);
    body->SetContext([](engine::GameObject&) {}, [] {});
    std::vector<glm::vec2> stroke;
    for (int i = 0; i < 24; ++i) {
        float t = static_cast<float>(i) / 23.0f * 5.5f;
        stroke.push_back({0.45f * std::cos(t), 0.4f * std::sin(t) + 2.0f});
    }
    body->ApplyPoints(stroke, true);
    body->GetTransform().SetPosition({0.5f, 0.6f, 3});

    engine::GameObject& root = scene.CreateGameObject("Canvas", nullptr, true);
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
    engine::GameObject& label = scene.CreateGameObject("Stage", &root.GetTransform(), true);
    auto& rect = static_cast<engine::RectTransform&>(label.GetTransform());
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.anchoredPosition = {0, -120};
    rect.sizeDelta = {800, 140};
    auto* text = label.AddComponent<engine::Text>();
    text->SetText("STAGE 1");
    text->fontSize = 96;
    text->bold = true;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color(0.1f, 0.16f, 0.35f, 1);
}

TEST(GLGoldenScene, TheFixedSceneLooksAsStored) {
    RegisterGameTypes();
    RegisterSceneryTypes();
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    engine::Application app{engine::Application::Settings{}};
    engine::DisplaySettings settings;
    settings.hidden = true;
    settings.vsync = false;
    settings.targetFrameRate = 0;
    auto display = engine::Display::Install(app.GetRuntime(), settings);
    if (display->IsHeadless()) GTEST_SKIP() << "no GL context";
    display->Rendering().SetKeepFrames(true);
    app.LoadStartScene(BuildScene);
    app.RunFrames(1);
    const auto& frame = display->Rendering().LastFrame();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);
    engine::Texture2D image(frame.width, frame.height);
    image.MutablePixels() = frame.rgba;

    const char* update = std::getenv("TUMBLE_UPDATE_GOLDEN");
    if ((update && *update) || !std::filesystem::exists(GOLDEN)) {
        std::filesystem::create_directories(GOLDEN.parent_path());
        std::string why;
        ASSERT_TRUE(image.EncodeToPngFile(GOLDEN.string(), why)) << why;
        if (!update) FAIL() << "no stored image: wrote " << GOLDEN << "; look at it, then run again";
        GTEST_SKIP() << "stored image rewritten: " << GOLDEN;
    }
    std::string why;
    auto golden = engine::Texture2D::LoadFile(GOLDEN.string(), why);
    ASSERT_TRUE(golden) << why;
    ASSERT_EQ(golden->Width(), frame.width);
    ASSERT_EQ(golden->Height(), frame.height);
    const auto& a = golden->Pixels();
    const auto& b = frame.rgba;
    size_t off = 0;
    double total = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) {
            int d = std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
            worst = std::max(worst, d);
            total += d;
        }
        if (worst > 8) ++off;
    }
    const size_t pixels = a.size() / 4;
    EXPECT_LT(off, pixels / 200) << off << " of " << pixels << " pixels differ by more than 8 levels";
    EXPECT_LT(total / static_cast<double>(pixels * 3), 1.0) << "mean difference per channel";
    if (HasFailure()) {
        auto seen = GOLDEN.parent_path() / "FixedScene.actual.png";
        EXPECT_TRUE(image.EncodeToPngFile(seen.string(), why)) << why;
        ADD_FAILURE() << "this run's image: " << seen;
    }
}

} // namespace
