// The render pipeline's rules on the null backend: what is drawn (active,
// enabled, in the culling mask, inside the view), camera order and targets,
// clear modes seen through read-back, image-effect chains (an effect is a
// behaviour that draws into its destination; others are asked once), the depth
// texture handed to effects, and headless screenshots.
#include <functional>

#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Screen.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

const Color RED{1, 0, 0, 1}, BLUE{0, 0, 1, 1};

class RenderPipelineTest : public ::testing::Test {
protected:
    void TearDown() override { rendering.reset(); }

    Camera& MakeCamera(const char* name, glm::vec3 position, Color background) {
        GameObject& o = runtime.GetScene().CreateGameObject(name);
        o.GetTransform().SetPosition(position);
        auto* c = o.AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = background;
        return *c;
    }
    GameObject& MakeBox(glm::vec3 position) {
        GameObject& o = runtime.GetScene().CreateGameObject("Box");
        o.GetTransform().SetPosition(position);
        o.AddComponent<MeshFilter>()->mesh = MeshFilter::MakePrimitive("Box", glm::vec3(1.0f));
        o.AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Unlit/Color"));
        return o;
    }
    const RenderStats& Stats() { return rendering->GetRenderer().Stats(); }
    Color ScreenColor() {
        Texture2D t(1, 1);
        RenderTexture::SetActive(nullptr);
        t.ReadPixels({0, 0, 1, 1}, 0, 0);
        return t.GetPixel(0, 0);
    }

    Runtime runtime;
    std::unique_ptr<RenderSystem> rendering = RenderSystem::Install(runtime);
};

TEST_F(RenderPipelineTest, DrawsOnlyActiveEnabledVisibleObjectsInTheCullingMask) {
    Camera& camera = MakeCamera("Camera", {0, 0, -10}, BLUE);
    MakeBox({0, 0, 0});                  // drawn
    MakeBox({0, 0, -20});                // behind the camera
    MakeBox({500, 0, 0});                // far outside the view
    MakeBox({1, 0, 0}).SetActive(false); // inactive
    MakeBox({-1, 0, 0}).GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject& ui = MakeBox({0, 1, 0});
    ui.SetLayer(LayerMask::NameToLayer("UI"));
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(Stats().meshDraws, 2) << "the plain box and the one on the UI layer";
    EXPECT_EQ(Stats().cameras, 1);

    camera.cullingMask = LayerMask::GetMask({"Default"});
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(Stats().meshDraws, 1) << "the UI layer is masked out";
    camera.cullingMask = 0;
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(Stats().meshDraws, 0);
}

TEST_F(RenderPipelineTest, TheDrawListFollowsEnablingActivationAndDestructionAfterTheFirstFrame) {
    MakeCamera("Camera", {0, 0, -10}, BLUE);
    GameObject& box = MakeBox({0, 0, 0});
    GameObject& line = runtime.GetScene().CreateGameObject("Line");
    line.AddComponent<LineRenderer>()->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    struct Step {
        const char* what;
        std::function<void()> change;
        int meshDraws, dynamicDraws;
    };
    const Step steps[] = {
        {"both drawn", [] {}, 1, 1},
        {"renderer disabled", [&] { box.GetComponent<MeshRenderer>()->SetEnabled(false); }, 0, 1},
        {"renderer enabled again", [&] { box.GetComponent<MeshRenderer>()->SetEnabled(true); }, 1, 1},
        {"line object deactivated", [&] { line.SetActive(false); }, 1, 0},
        {"line object active again", [&] { line.SetActive(true); }, 1, 1},
        {"renderer destroyed now", [&] { runtime.GetScene().DestroyImmediate(*box.GetComponent<MeshRenderer>()); }, 0, 1},
        {"line object destroyed", [&] { runtime.GetScene().DestroyImmediate(line); }, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        runtime.RunFrame(1.0 / 60);
        EXPECT_EQ(Stats().meshDraws, step.meshDraws);
        EXPECT_EQ(Stats().dynamicDraws, step.dynamicDraws);
    }
}

TEST_F(RenderPipelineTest, OnlyTheCurrentScenesRenderersAreDrawn) {
    MakeCamera("Camera", {0, 0, -10}, BLUE);
    MakeBox({0, 0, 0});
    MakeBox({1, 0, 0});
    {
        Scene other; // a second world in the same process, current while it lives
        other.MakeCurrent();
        GameObject& eye = other.CreateGameObject("OtherCamera");
        eye.GetTransform().SetPosition({0, 0, -10});
        eye.AddComponent<Camera>();
        GameObject& o = other.CreateGameObject("OtherBox");
        o.AddComponent<MeshFilter>()->mesh = MeshFilter::MakePrimitive("Box", glm::vec3(1.0f));
        o.AddComponent<MeshRenderer>();
        rendering->RenderFrame();
        EXPECT_EQ(Stats().meshDraws, 1) << "its own box, not the first scene's two";
    }
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(Stats().meshDraws, 2);
}

TEST_F(RenderPipelineTest, ClearModesAndTargetTexturesShowInReadBack) {
    Camera& screen = MakeCamera("Screen", {0, 0, -10}, BLUE);
    Camera& offscreen = MakeCamera("Offscreen", {0, 0, -10}, RED);
    offscreen.depth = 5; // after the screen camera by depth, yet it feeds a texture: drawn first
    auto rt = std::make_shared<RenderTexture>(64, 32, 24);
    offscreen.SetTargetTexture(rt);
    EXPECT_EQ(offscreen.PixelWidth(), 64);
    EXPECT_FLOAT_EQ(offscreen.Aspect(), 2.0f);
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(ScreenColor(), BLUE) << "the texture camera did not draw over the screen";
    Texture2D t(64, 32);
    RenderTexture::SetActive(rt.get());
    t.ReadPixels({0, 0, 64, 32}, 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(t.GetPixel(63, 31), RED);

    // Depth-only and nothing leave the colour alone; a skybox camera without a sky clears to its colour.
    screen.clearFlags = CameraClearFlags::Depth;
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(ScreenColor(), Color::Black()) << "only the frame's own black clear";
    screen.clearFlags = CameraClearFlags::Skybox;
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(ScreenColor(), BLUE);
    EXPECT_EQ(Stats().skyboxes, 0);
    RenderSettings::SetSkybox(std::make_shared<Material>("Skybox/Gradient"));
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(Stats().skyboxes, 1);
}

TEST_F(RenderPipelineTest, CameraRenderDrawsADisabledCameraOnceIntoItsTexture) {
    Camera& camera = MakeCamera("Capture", {0, 0, -10}, RED);
    camera.SetEnabled(false);
    MakeBox({0, 0, 0});
    auto rt = std::make_shared<RenderTexture>(16, 16, 24);
    camera.SetTargetTexture(rt);
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(Stats().cameras, 0) << "a disabled camera is not part of the frame";
    rendering->GetRenderer().ResetStats();
    camera.Render();
    EXPECT_EQ(Stats().cameras, 1);
    EXPECT_EQ(Stats().meshDraws, 1);
    EXPECT_TRUE(rt->IsCreated());
}

// --- Image effects -------------------------------------------------------------

struct EffectLog {
    int calls = 0;
    bool sawDepth = false;
    bool sourceIsScreen = true;
    bool destinationIsScreen = false;
    int sourceWidth = 0, sourceHeight = 0, destinationWidth = 0;
};

class BlitEffect : public Behaviour {
public:
    EffectLog* log = nullptr;
    std::shared_ptr<Material> material = std::make_shared<Material>("Hidden/HeightFog");

protected:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        ++log->calls;
        log->sawDepth = RenderPipeline::Current()->EffectDepthSource() != nullptr;
        log->sourceIsScreen = source.IsScreen();
        log->destinationIsScreen = destination.IsScreen();
        log->sourceWidth = source.Width();
        log->sourceHeight = source.Height();
        log->destinationWidth = destination.IsScreen() ? Screen::Width() : destination.Width();
        Graphics::Blit(source, destination, *material);
    }
};

class SilentBehaviour : public Behaviour {
public:
    EffectLog* log = nullptr;

protected:
    void OnRenderImage(RenderTexture&, RenderTexture&) override { ++log->calls; }
};

TEST_F(RenderPipelineTest, ImageEffectsPassTheCameraImageOnAndNonEffectsAreAskedOnce) {
    Camera& camera = MakeCamera("Camera", {0, 0, -10}, RED);
    EffectLog silent, effect;
    camera.GetGameObject().AddComponent<SilentBehaviour>()->log = &silent;
    camera.GetGameObject().AddComponent<BlitEffect>()->log = &effect;
    for (int i = 0; i < 3; ++i) runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(silent.calls, 1) << "drew nothing once: no effect";
    EXPECT_EQ(effect.calls, 3);
    EXPECT_FALSE(effect.sourceIsScreen) << "the camera drew into a texture";
    EXPECT_TRUE(effect.destinationIsScreen) << "the last effect draws into the camera's target";
    EXPECT_FALSE(effect.sawDepth) << "no depth texture unless the camera asks for one";
    EXPECT_EQ(Stats().blits, 1);
    EXPECT_EQ(ScreenColor(), RED) << "the camera's image reached the screen through the effect";

    camera.depthTextureMode = camera.depthTextureMode | DepthTextureMode::Depth;
    runtime.RunFrame(1.0 / 60);
    EXPECT_TRUE(effect.sawDepth);
}

TEST_F(RenderPipelineTest, ACameraAtTheRenderScaleDrawsItsImageAndEffectsSmallerThenOneUpscale) {
    Screen::SetSize(540, 960);
    RenderScale::Set(0.5f);
    Camera& camera = MakeCamera("Camera", {0, 0, -10}, RED);
    EffectLog effect;
    camera.GetGameObject().AddComponent<BlitEffect>()->log = &effect;
    struct Case {
        bool allows;
        int sourceWidth, sourceHeight, blits;
        bool destinationIsScreen;
    };
    // Only a camera that allows it is scaled; then the effect draws into a scaled
    // texture too, and one more blit stretches that over the screen.
    for (const Case& c : {Case{false, 540, 960, 1, true}, Case{true, 270, 480, 2, false}}) {
        camera.allowDynamicResolution = c.allows;
        runtime.RunFrame(1.0 / 60);
        EXPECT_EQ(effect.sourceWidth, c.sourceWidth) << "allows " << c.allows;
        EXPECT_EQ(effect.sourceHeight, c.sourceHeight) << "allows " << c.allows;
        EXPECT_EQ(effect.destinationIsScreen, c.destinationIsScreen) << "allows " << c.allows;
        EXPECT_EQ(effect.destinationWidth, c.sourceWidth) << "the effect's image is its source's size";
        EXPECT_EQ(Stats().blits, c.blits) << "allows " << c.allows;
        EXPECT_EQ(ScreenColor(), RED) << "allows " << c.allows;
    }
    // Without effects the scaled image still reaches the screen, in one blit.
    camera.GetGameObject().GetComponent<BlitEffect>()->SetEnabled(false);
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(Stats().blits, 1);
    EXPECT_EQ(ScreenColor(), RED);
    // A camera on part of the screen is not scaled (the upscale covers the whole screen).
    camera.rect = Rect{0.0f, 0.0f, 0.5f, 1.0f};
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(Stats().blits, 0);
}

TEST_F(RenderPipelineTest, ScreenshotsWithoutGlSayWhyOnce) {
    MakeCamera("Camera", {0, 0, -10}, RED);
    ScopedLogCapture capture;
    rendering->RequestScreenshot("a.png");
    runtime.RunFrame(1.0 / 60);
    rendering->RequestScreenshot("b.png");
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(capture.Count(LogLevel::Error, "screenshots need the GL renderer"), 1);
}

TEST(RenderMaterialTest, TransparencyComesFromTheShaderOrTheMainColour) {
    struct Case {
        const char* shader;
        float alpha;
        bool transparent;
    };
    for (const Case& c : {Case{"Lit/Color", 1.0f, false}, Case{"Lit/Color", 0.5f, true}, Case{"UI/Default", 1.0f, true},
                          Case{"Particles/Unlit", 1.0f, true}, Case{"Unlit/Transparent", 1.0f, true}}) {
        Material m(c.shader);
        m.SetColor("_Color", Color(1, 1, 1, c.alpha));
        EXPECT_EQ(IsTransparentMaterial(m), c.transparent) << c.shader << " alpha " << c.alpha;
    }
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    LayerMask::SetLayerName(9, "Studio");
    EXPECT_EQ(LayerMask::GetMask({"Default", "Studio", "Nope"}), (1 << 0) | (1 << 9));
    EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask({"Studio"}), 9));
    EXPECT_FALSE(LayerMask::Contains(-1, 40));
    LayerMask::ResetForTests();
    EXPECT_EQ(LayerMask::NameToLayer("Studio"), -1);
}

} // namespace
