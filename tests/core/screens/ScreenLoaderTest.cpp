// The shared canvas: its limited content area and veils for the aspect-ratio
// cases, slot insertion, set-up from the templates (with or without a camera or
// background), Reset2D, the loaders' errors; the theater holder.
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/CoreRegistration.h"
#include "core/screens/CanvasCameraSetter.h"
#include "core/screens/LimitedCanvas.h"
#include "core/screens/ScreenLoader.h"
#include "core/screens/ScreenRegistration.h"
#include "core/screens/Theater.h"
#include "engine/EngineRegistration.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "support/TempDir.h"

using Tessel::Core::LimitedCanvas;
using Tessel::Core::ScreenLoader;
using Tessel::Core::Theater;

namespace {

class ScreenLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        Tessel::Core::RegisterCoreTypes();
        UseRoot(engine::Resources::DefaultRoot());
    }
    void TearDown() override { UseRoot(engine::Resources::DefaultRoot()); }
    void UseRoot(const std::filesystem::path& root) {
        engine::Resources::SetRoot(root);
        engine::Resources::ClearCache();
    }
    /// A temporary resource folder with a canvas template (and more files).
    void UseTemplates(const std::string& canvas, const std::string& background = "") {
        dir.Write("Resources/Tessel/Canvas.json", canvas);
        if (!background.empty()) dir.Write("Resources/Tessel/Background.json", background);
        dir.Write("Resources/Screens/Menu.json", R"({"name": "Menu", "rectTransform": {}, "components": [{"type": "Image"}]})");
        dir.Write("Resources/Things/Plain.json", R"({"name": "Plain"})");
        UseRoot(dir.Path() / "Resources");
    }
    LimitedCanvas& CanvasOfSize(float w, float h, float ratio) {
        engine::GameObject& o = runtime.GetScene().CreateGameObject("Canvas", nullptr, true);
        static_cast<engine::RectTransform&>(o.GetTransform()).sizeDelta = {w, h};
        auto* limited = o.AddComponent<LimitedCanvas>();
        limited->SetMaxAspectRatio(ratio);
        limited->ApplyLimits();
        return *limited;
    }

    engine::Runtime runtime;
    ::testsupport::TempDir dir;
};

TEST_F(ScreenLoaderTest, TheContentAreaKeepsWithinTheAspectLimitAndVeilsCoverTheRest) {
    struct Case {
        float w, h, ratio;
        glm::vec2 container, veilV, veilH;
    };
    const Case cases[] = {
        {2400, 1080, 3.0f, {0, 0}, {0, (1080 - 7200) * 0.5f}, {(2400 - 3240) * 0.5f, 0}},
        {2400, 1080, 2.0555556f, {-180, 0}, {0, (1080 - 2400 * 2.0555556f) * 0.5f}, {90, 0}},
        {1080, 2400, 2.0f, {0, -240}, {0, 120}, {(1080 - 4800) * 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " r " + std::to_string(c.ratio));
        LimitedCanvas& limited = CanvasOfSize(c.w, c.h, c.ratio);
        EXPECT_NEAR(limited.containerRect->sizeDelta.x, c.container.x, 0.05f);
        EXPECT_NEAR(limited.containerRect->sizeDelta.y, c.container.y, 0.05f);
        for (auto& v : limited.veilVRects) EXPECT_NEAR(v->sizeDelta.y, c.veilV.y, 0.05f);
        for (auto& v : limited.veilHRects) EXPECT_NEAR(v->sizeDelta.x, c.veilH.x, 0.05f);
    }
}

TEST_F(ScreenLoaderTest, TheCanvasHasAContainerOfTenSlotsUnderFourBlackVeils) {
    LimitedCanvas& limited = CanvasOfSize(1080, 1920, 3);
    const auto& children = limited.GetTransform().Children();
    std::vector<std::string> names;
    for (auto* c : children) names.push_back(c->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Container", "topVeil", "bottomVeil", "leftVeil", "rightVeil"}));
    ASSERT_EQ(limited.slots.size(), 10u);
    EXPECT_EQ(limited.slots[9]->Name(), "slot-9");
    EXPECT_EQ(limited.slots[0]->GetTransform().Parent(), &limited.container->GetTransform());
    auto* left = limited.veilHRects[0].Get();
    EXPECT_EQ(left->GetGameObject().Name(), "leftVeil");
    EXPECT_EQ(left->pivot, glm::vec2(0, 1));
    EXPECT_EQ(left->anchorMax, glm::vec2(0, 1));
    EXPECT_EQ(left->GetGameObject().GetComponent<engine::Image>()->color, engine::Color::Black());
    EXPECT_EQ(limited.veilVRects[0]->pivot, glm::vec2(0.5f, 1));
}

TEST_F(ScreenLoaderTest, LoadSetsUpTheCanvasAndClampsSlots) {
    UseTemplates(
        R"({"name": "Canvas", "rectTransform": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}]})",
        R"({"name": "Backdrop", "rectTransform": {}})");
    auto* image = ScreenLoader::Load<engine::Image>("Screens/Menu", 12);
    ASSERT_NE(image, nullptr);
    LimitedCanvas* limited = ScreenLoader::GetLimitedCanvas();
    ASSERT_NE(limited, nullptr);
    EXPECT_EQ(image->GetTransform().Parent(), &limited->slots[9]->GetTransform());
    auto& rect = static_cast<engine::RectTransform&>(image->GetTransform());
    EXPECT_EQ(rect.anchorMax, glm::vec2(1.0f));
    EXPECT_EQ(rect.sizeDelta, glm::vec2(0.0f));
    EXPECT_EQ(ScreenLoader::Load<engine::Image>("Screens/Menu", -1)->GetTransform().Parent(), &limited->slots[0]->GetTransform());
    EXPECT_EQ(ScreenLoader::Load<engine::Camera>("Screens/Menu", 3), nullptr) << "no such component: absent";

    EXPECT_FLOAT_EQ(limited->maxAspectRatio, 3.0f) << "the loader's default, not the component's";
    ASSERT_NE(ScreenLoader::Background(), nullptr);
    EXPECT_EQ(ScreenLoader::Background()->GetTransform().Parent(), &limited->slots[1]->GetTransform());
    engine::Camera* camera = ScreenLoader::GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetGameObject().Name(), "Camera");
    EXPECT_EQ(camera->depth, -2147483648.0f);
    EXPECT_EQ(camera->GetTransform().LocalPosition(), glm::vec3(0, 0, -10));
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
    ScreenLoader::SetCameraBackgroundColor(engine::Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(camera->backgroundColor, engine::Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(ScreenLoader::CanvasRefRez(), glm::vec2(1080, 1920));

    ScreenLoader::SetMaxAspectRatio(2);
    ScreenLoader::Load<engine::Image>("Screens/Menu", 3);
    EXPECT_FLOAT_EQ(limited->maxAspectRatio, 3.0f) << "an existing canvas keeps its ratio";
    ScreenLoader::Reset2D();
    EXPECT_EQ(ScreenLoader::GetCamera(), nullptr);
    EXPECT_EQ(ScreenLoader::Background(), nullptr);
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(runtime.GetScene().Find("Canvas"), nullptr) << "destroyed at the end of the frame";
    ScreenLoader::Load<engine::Image>("Screens/Menu", 3);
    EXPECT_FLOAT_EQ(ScreenLoader::GetLimitedCanvas()->maxAspectRatio, 2.0f);
}

TEST_F(ScreenLoaderTest, ATemplateCameraIsUsedAndMissingTemplatesRaise) {
    UseTemplates(R"({"name": "Canvas", "rectTransform": {}, "components": [{"type": "Canvas"}],
                     "children": [{"name": "Eye", "components": [{"type": "Camera", "clearFlags": 3}]}]})");
    ScreenLoader::SetUpCanvas();
    ASSERT_NE(ScreenLoader::GetCamera(), nullptr);
    EXPECT_EQ(ScreenLoader::GetCamera()->GetGameObject().Name(), "Eye");
    EXPECT_EQ(ScreenLoader::GetCamera()->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(ScreenLoader::GetLimitedCanvas()->GetTransform().Find("Camera"), nullptr) << "no extra camera";
    EXPECT_EQ(ScreenLoader::Background(), nullptr) << "no background template: none, no error";
    try {
        ScreenLoader::Load<engine::Image>("Screens/Nothing", 0);
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Screens/Nothing doesn't exist");
    }

    ScreenLoader::ResetForTests();
    UseRoot(dir.Path() / "Empty");
    try {
        ScreenLoader::Load<engine::Image>("Screens/Menu", 0);
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"Tessel/Canvas\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(ScreenLoader::GetLimitedCanvas(), nullptr) << "the canvas stays absent";
}

TEST_F(ScreenLoaderTest, TheRealCanvasTemplateSetsUp) {
    ScreenLoader::SetUpCanvas();
    ASSERT_NE(ScreenLoader::GetCanvas(), nullptr);
    EXPECT_NE(ScreenLoader::GetCamera(), nullptr);
    engine::Canvas::UpdateAllLayouts(); // the event system or the renderer does this every frame
    EXPECT_EQ(ScreenLoader::CanvasSize(), glm::vec2(1080, 1920)) << "540 x 960 at half scale";
}

TEST_F(ScreenLoaderTest, CanvasCameraSetterSwitchesAndRestoresTheCanvasCamera) {
    engine::GameObject& eye = runtime.GetScene().CreateGameObject("Primary");
    auto* primary = eye.AddComponent<engine::Camera>();
    auto* other = runtime.GetScene().CreateGameObject("Other").AddComponent<engine::Camera>();
    auto object = std::make_unique<engine::GameObject>("Canvas", true);
    auto* canvas = object->AddComponent<engine::Canvas>();
    auto* setter = object->AddComponent<Tessel::Core::CanvasCameraSetter>();
    setter->primaryCamera = engine::Ref<engine::Camera>(primary);
    runtime.GetScene().Adopt(std::move(object), nullptr);
    EXPECT_EQ(Tessel::Core::CanvasCameraSetter::Instance(), setter);
    EXPECT_EQ(canvas->worldCamera.Get(), primary);
    setter->SetCamera(other);
    EXPECT_EQ(canvas->worldCamera.Get(), other);
    setter->UnsetCamera();
    EXPECT_EQ(canvas->worldCamera.Get(), primary);
}

TEST_F(ScreenLoaderTest, TheTheaterHoldsLoadedObjectsAndClears) {
    UseTemplates(R"({"name": "Canvas", "rectTransform": {}, "components": [{"type": "Canvas"}]})");
    Theater::Pause(true); // no holder yet: nothing
    engine::GameObject& plain = Theater::LoadSceneObject("Things/Plain");
    ASSERT_NE(Theater::Holder(), nullptr);
    EXPECT_EQ(Theater::Holder()->Name(), "Theater");
    EXPECT_EQ(plain.GetTransform().Parent(), &Theater::Holder()->GetTransform());
    engine::GameObject& loose = runtime.GetScene().CreateGameObject("Loose");
    Theater::AddToTheater(loose);
    EXPECT_EQ(Theater::Holder()->GetTransform().ChildCount(), 2);

    EXPECT_THROW(Theater::LoadSceneObject("Things/None"), std::runtime_error);
    try {
        Theater::Load<engine::Camera>("Things/Plain");
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not found");
    }
    EXPECT_EQ(Theater::Holder()->GetTransform().ChildCount(), 3) << "the instance stays in the holder";

    // Pausing reaches everything under the holder from its next frame on.
    auto* actor = loose.AddComponent<engine::EventTrigger>();
    Theater::Pause(true);
    runtime.RunFrame(1.0 / 60);
    EXPECT_FALSE(actor->Enabled());
    Theater::Pause(false);
    runtime.RunFrame(1.0 / 60);
    EXPECT_TRUE(actor->Enabled());

    engine::ScopedLogCapture capture;
    Theater::ClearCache();
    EXPECT_EQ(capture.Count(engine::LogLevel::Message, "clear cache"), 1);
    Theater::ClearAll();
    EXPECT_EQ(Theater::Holder(), nullptr);
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(runtime.GetScene().Find("Theater"), nullptr);
}

} // namespace
