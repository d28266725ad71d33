// The GL backend against the camera maths and the pipeline's rules: where things
// land on the screen, which faces show, clear modes and the sky, render textures
// and read-back, image effects with the depth texture, UI, text, and the
// fallbacks for broken shaders and missing sprites.
#include <gtest/gtest.h>

#include "engine/object/RectTransform.h"
#include "engine/data/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/render/GlTestWorld.h"
#include "support/TempDir.h"

using namespace engine;
using ::testsupport::Describe;
using ::testsupport::GlTestWorld;
using ::testsupport::Near;

namespace {

const Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, GREY{0.25f, 0.25f, 0.25f, 1};

TEST(GLRender, ObjectsLandWhereTheCameraMathsPutsThem) {
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    Camera& camera = world.MakeCamera({1, 7, -9}, {28, -10, 0}, GREY);
    const glm::vec3 spots[] = {{0, 0, 0}, {3, 1, 4}, {-2, -1, 6}};
    const Color colors[] = {RED, GREEN, BLUE};
    for (int i = 0; i < 3; ++i) world.MakePrimitive("Sphere", glm::vec3(0.5f), spots[i], colors[i]);
    world.Frame();
    for (int i = 0; i < 3; ++i) {
        glm::vec3 s = camera.WorldToScreenPoint(spots[i]);
        Color seen = world.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        EXPECT_TRUE(Near(seen, colors[i])) << "sphere " << i << " at screen " << s.x << ", " << s.y << " shows "
                                           << Describe(seen);
    }
    // Corners of the screen show the background.
    EXPECT_TRUE(Near(world.Pixel(2, 2), GREY));
}

TEST(GLRender, FrontFacesShowAndBackFacesAreCulled) {
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    world.MakeCamera({0, 0, -5}, {0, 0, 0}, GREY);
    // A quad faces -z: toward this camera. Turned half round it faces away.
    GameObject& facing = world.MakePrimitive("Quad", {2, 2, 1}, {-1.5f, 0, 0}, RED);
    GameObject& away = world.MakePrimitive("Quad", {2, 2, 1}, {1.5f, 0, 0}, GREEN);
    away.GetTransform().SetEulerAngles({0, 180, 0});
    (void)facing;
    world.Frame();
    Camera* camera = Camera::Main();
    glm::vec3 left = camera->WorldToScreenPoint({-1.5f, 0, 0}), right = camera->WorldToScreenPoint({1.5f, 0, 0});
    EXPECT_TRUE(Near(world.Pixel(static_cast<int>(left.x), static_cast<int>(left.y)), RED));
    EXPECT_TRUE(Near(world.Pixel(static_cast<int>(right.x), static_cast<int>(right.y)), GREY)) << "the back face is culled";
}

TEST(GLRender, AMergedBatchDrawsOnlyTheMembersTheCameraSeesInOneDraw) {
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    Camera& camera = world.MakeCamera({0, 0, -5}, {0, 0, 0}, GREY);
    auto material = std::make_shared<Material>("Unlit/Color");
    material->SetColor("_Color", RED);
    const float xs[] = {-40, -20, 0, 20, 40};
    // One root and one material: the boxes merge into one batch.
    GameObject& row = world.Scene().CreateGameObject("Row");
    for (float x : xs)
        world.MakePrimitive("Box", glm::vec3(1.0f), {x, 0, 0}, RED, material).GetTransform().SetParent(&row.GetTransform());
    for (int i = 0; i <= StaticBatcher::STABLE_FRAMES + 1; ++i) world.Frame();
    const int perCube = MeshFilter::MakePrimitive("Box", glm::vec3(1.0f))->TriangleCount();
    const RenderStats& stats = world.Rendering().GetRenderer().Stats();
    auto centre = [&] { return world.Pixel(270, 480); };

    EXPECT_EQ(stats.meshDraws, 1);
    EXPECT_EQ(stats.triangles, perCube) << "only the box in view";
    EXPECT_TRUE(Near(centre(), RED)) << Describe(centre());
    // Another box in view: the drawn part follows the camera.
    camera.GetTransform().SetPosition({20, 0, -5});
    world.Frame();
    EXPECT_EQ(stats.triangles, perCube);
    EXPECT_TRUE(Near(centre(), RED)) << "the box at x 20: " << Describe(centre());
    // Between two boxes: nothing of the batch in view, nothing drawn.
    camera.GetTransform().SetPosition({10, 0, -2});
    world.Frame();
    EXPECT_EQ(stats.meshDraws, 0);
    EXPECT_TRUE(Near(centre(), GREY));
    // Far back, all five boxes in view again: the whole list.
    camera.GetTransform().SetPosition({0, 0, -200});
    world.Frame();
    EXPECT_EQ(stats.meshDraws, 1);
    EXPECT_EQ(stats.triangles, 5 * perCube);
    for (float x : xs) {
        glm::vec3 s = camera.WorldToScreenPoint({x, 0, 0});
        EXPECT_TRUE(Near(world.Pixel(static_cast<int>(s.x), static_cast<int>(s.y)), RED)) << "box at x " << x;
    }
}

} // namespace

namespace {

TEST(GLRender, SkyGradientRunsFromTopToHorizon) {
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    Camera& camera = world.MakeCamera({0, 0, 0}, {0, 0, 0});
    camera.clearFlags = CameraClearFlags::Skybox;
    auto sky = std::make_shared<Material>("Skybox/Gradient");
    sky->SetColor("_TopColor", BLUE);
    sky->SetColor("_HorizonColor", Color::White());
    sky->SetColor("_BottomColor", RED);
    RenderSettings::SetSkybox(sky);
    // The sky is drawn after the opaque meshes, where they left the far plane.
    world.MakePrimitive("Quad", {0.1f, 0.1f, 1}, {-0.2f, 0, 1}, GREEN);
    world.Frame();
    glm::vec3 quad = camera.WorldToScreenPoint({-0.2f, 0, 1});
    EXPECT_TRUE(Near(world.Pixel(static_cast<int>(quad.x), static_cast<int>(quad.y)), GREEN)) << "the mesh stays in front";
    Color horizon = world.Pixel(270, 480), top = world.Pixel(270, 955), bottom = world.Pixel(270, 4);
    EXPECT_TRUE(Near(horizon, Color::White(), 0.03f)) << Describe(horizon);
    EXPECT_GT(top.b, top.r + 0.3f) << "bluer upwards: " << Describe(top);
    EXPECT_GT(bottom.r, bottom.b + 0.3f) << "redder downwards: " << Describe(bottom);
}

TEST(GLRender, CameraRenderIntoATextureReadsBackThroughTexture2D) {
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    Camera& camera = world.MakeCamera({0, 0, -5}, {0, 0, 0}, BLUE);
    camera.SetEnabled(false);
    world.MakePrimitive("Quad", {1, 1, 1}, {0, 0, 0}, RED);
    auto rt = std::make_shared<RenderTexture>(128, 128, 24);
    camera.SetTargetTexture(rt);
    camera.Render();
    Texture2D shot(128, 128);
    RenderTexture::SetActive(rt.get());
    shot.ReadPixels({0, 0, 128, 128}, 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(shot.GetPixel(64, 64), RED)) << Describe(shot.GetPixel(64, 64));
    EXPECT_TRUE(Near(shot.GetPixel(2, 2), BLUE));
    glm::vec3 edge = camera.WorldToScreenPoint({0.5f, 0.5f, 0}); // the quad's upper-right corner
    EXPECT_TRUE(Near(shot.GetPixel(static_cast<int>(edge.x) - 2, static_cast<int>(edge.y) - 2), RED));
    EXPECT_TRUE(Near(shot.GetPixel(static_cast<int>(edge.x) + 2, static_cast<int>(edge.y) + 2), BLUE));
}

/// Fogs by height through the game's fog shader, with the camera's depth texture.
class FogEffect : public Behaviour {
public:
    std::shared_ptr<Material> material = std::make_shared<Material>("Hidden/HeightFog");

protected:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        const Camera& camera = *GetComponent<Camera>();
        material->SetMatrix("_Matrix_Inv_VP", glm::inverse(Graphics::GpuProjectionMatrix(camera.ProjectionMatrix(), true) *
                                                           camera.WorldToCameraMatrix()));
        Graphics::Blit(source, destination, *material);
    }
};

TEST(GLRender, AnImageEffectRebuildsWorldHeightsFromTheDepthTextureAtFullAndAtTheRenderScale) {
    // At the render scale the camera's image, its depth and the fog pass are half the
    // size, and one stretch brings the result to the screen: the same heights fogged.
    for (const float scale : {1.0f, 0.5f}) {
        GlTestWorld world;
        SKIP_WITHOUT_GL(world);
        RenderScale::Set(scale);
        Camera& camera = world.MakeCamera({0, 0, -10}, {0, 0, 0}, BLUE);
        camera.allowDynamicResolution = true;
        camera.depthTextureMode = DepthTextureMode::Depth;
        auto* fog = camera.GetGameObject().AddComponent<FogEffect>();
        fog->material->SetColor("_FogColor", GREEN);
        fog->material->SetFloat("_FogTop", -0.5f);    // world heights: no fog above -0.5,
        fog->material->SetFloat("_FogBottom", -1.5f); // full fog below -1.5
        fog->material->SetFloat("_FogDensity", 3.0f);
        world.MakePrimitive("Quad", {1, 1, 1}, {0, 1.5f, 0}, RED);
        world.MakePrimitive("Quad", {1, 1, 1}, {0, -2.5f, 0}, RED);
        world.Frame();
        glm::vec3 high = camera.WorldToScreenPoint({0, 1.5f, 0}), low = camera.WorldToScreenPoint({0, -2.5f, 0});
        Color above = world.Pixel(static_cast<int>(high.x), static_cast<int>(high.y));
        Color below = world.Pixel(static_cast<int>(low.x), static_cast<int>(low.y));
        EXPECT_TRUE(Near(above, RED)) << "scale " << scale << ", above the fog: " << Describe(above);
        EXPECT_TRUE(Near(below, GREEN)) << "scale " << scale << ", under the fog: " << Describe(below);
        EXPECT_TRUE(Near(world.Pixel(3, 950), BLUE)) << "scale " << scale << ": the sky (no depth) is not fogged without _SkyFog";
        EXPECT_EQ(world.Rendering().GetRenderer().Stats().blits, scale < 1.0f ? 2 : 1);
    }
}

TEST(GLRender, LitColourDrawsTheOutlineOnlyWhereTheMaterialHasOne) {
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    world.MakeCamera({0, 0, -5}, {0, 0, 0}, GREY);
    auto lined = std::make_shared<Material>("Lit/Color");
    lined->SetColor("_Color", RED);
    lined->SetColor("_EmissionColor", RED); // bright whatever the light
    lined->SetColor("_OutlineColor", BLUE);
    lined->SetFloat("_Outline", 4.0f);
    auto plain = lined->Clone();
    plain->SetFloat("_Outline", 0.0f);
    world.MakePrimitive("Quad", {2, 2, 1}, {-1.5f, 0, 0}, RED, lined);
    world.MakePrimitive("Quad", {2, 2, 1}, {1.5f, 0, 0}, RED, plain);
    world.Frame();
    Camera* camera = Camera::Main();
    for (float x : {-1.5f, 1.5f}) {
        glm::vec3 centre = camera->WorldToScreenPoint({x, 0, 0}), edge = camera->WorldToScreenPoint({x, 0.99f, 0});
        Color middle = world.Pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
        Color border = world.Pixel(static_cast<int>(edge.x), static_cast<int>(edge.y) - 1);
        EXPECT_GT(middle.r, 0.8f) << "x " << x << ": " << Describe(middle);
        if (x < 0)
            EXPECT_TRUE(Near(border, BLUE, 0.1f)) << "the outline along the border: " << Describe(border);
        else
            EXPECT_GT(border.r, 0.8f) << "no outline without _Outline: " << Describe(border);
    }
}

/// Passes the camera image on unchanged.
class CopyEffect : public Behaviour {
protected:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override { Graphics::Blit(source, destination); }
};

TEST(GLRender, WhatNoCameraCoversIsBlackEveryFrame) {
    // The frame's screen clear waits for the first pass into the screen: direct, at the
    // end of an image effect chain, or with none at all.
    for (bool withEffect : {false, true}) {
        GlTestWorld world;
        SKIP_WITHOUT_GL(world);
        Camera& camera = world.MakeCamera({0, 0, -5}, {0, 0, 0}, RED);
        if (withEffect) camera.GetGameObject().AddComponent<CopyEffect>();
        world.Frame();
        EXPECT_TRUE(Near(world.Pixel(500, 480), RED)) << "effect " << withEffect;
        if (!withEffect) {
            camera.rect = {0.0f, 0.0f, 0.5f, 1.0f};
            world.Frame();
            EXPECT_TRUE(Near(world.Pixel(100, 480), RED));
            EXPECT_TRUE(Near(world.Pixel(500, 480), Color::Black())) << Describe(world.Pixel(500, 480));
        }
        camera.SetEnabled(false);
        world.Frame();
        EXPECT_TRUE(Near(world.Pixel(100, 480), Color::Black()))
            << "effect " << withEffect << ": " << Describe(world.Pixel(100, 480));
    }
}

TEST(GLRender, ACameraThatClearsDepthDrawsOverWhatTheCamerasBeforeItDrewNearer) {
    // The second camera clears only depth: its far quad shows over the first camera's
    // near one, opaque (it writes depth; its own near quad still hides it) or blended
    // (it only tests), over the whole screen or inside its own viewport.
    struct Case {
        const char* name;
        float alpha;
        bool isLeftHalf;
    };
    for (const Case& c : {Case{"opaque", 1.0f, false}, Case{"blended", 0.99f, false}, Case{"opaque, left half", 1.0f, true},
                          Case{"blended, left half", 0.99f, true}}) {
        GlTestWorld world;
        SKIP_WITHOUT_GL(world);
        Camera& first = world.MakeCamera({0, 0, -5}, {0, 0, 0}, GREY);
        first.cullingMask = 1 << 0;
        Camera& second = world.MakeCamera({0, 0, -5});
        second.depth = 1;
        second.clearFlags = CameraClearFlags::Depth;
        second.cullingMask = 1 << 1;
        if (c.isLeftHalf) second.rect = {0.0f, 0.0f, 0.5f, 1.0f};
        world.MakePrimitive("Quad", {8, 8, 1}, {0, 0, 0}, RED);
        auto farMaterial = std::make_shared<Material>("Unlit/Color");
        farMaterial->SetColor("_Color", {0, 1, 0, c.alpha});
        world.MakePrimitive("Quad", {8, 8, 1}, {0, 0, 3}, GREEN, farMaterial).SetLayer(1);
        const bool isOpaque = c.alpha == 1.0f;
        if (isOpaque) world.MakePrimitive("Quad", {0.5f, 0.5f, 1}, {1.0f, 1.0f, 2}, BLUE).SetLayer(1);
        world.Frame();
        glm::vec3 left = first.WorldToScreenPoint({-1.0f, -1.0f, 0}), right = first.WorldToScreenPoint({1.0f, -1.0f, 0});
        glm::vec3 nearQuad = first.WorldToScreenPoint({1.0f, 1.0f, 2});
        const Color seenLeft = world.Pixel(static_cast<int>(left.x), static_cast<int>(left.y));
        const Color seenRight = world.Pixel(static_cast<int>(right.x), static_cast<int>(right.y));
        EXPECT_TRUE(Near(seenLeft, GREEN)) << c.name << ": " << Describe(seenLeft);
        EXPECT_TRUE(Near(seenRight, c.isLeftHalf ? RED : GREEN)) << c.name << ": " << Describe(seenRight);
        if (isOpaque && !c.isLeftHalf) {
            const Color seenNear = world.Pixel(static_cast<int>(nearQuad.x), static_cast<int>(nearQuad.y));
            EXPECT_TRUE(Near(seenNear, BLUE)) << c.name << ": " << Describe(seenNear);
        }
    }
}

TEST(GLRender, CanvasImagesLandWhereScreenPointsMeetTheirRectangles) {
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    Camera& uiCamera = world.MakeCamera({0, 0, -5}, {0, 0, 0}, GREY);
    for (RenderMode mode : {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera}) {
        SCOPED_TRACE(mode == RenderMode::ScreenSpaceOverlay ? "overlay" : "camera");
        GameObject& root = world.Scene().CreateGameObject("Canvas", nullptr, true);
        auto* canvas = root.AddComponent<Canvas>();
        canvas->renderMode = mode;
        canvas->worldCamera = Ref<Camera>(&uiCamera);
        canvas->planeDistance = 5;
        root.AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
        GameObject& area = world.Scene().CreateGameObject("Area", &root.GetTransform(), true);
        auto& rect = static_cast<RectTransform&>(area.GetTransform());
        rect.anchorMin = {0.1f, 0.2f};
        rect.anchorMax = {0.6f, 0.5f};
        rect.sizeDelta = {0, 0};
        area.AddComponent<Image>()->color = RED;
        world.Frame();
        Camera* eventCamera = canvas->EventCamera();
        glm::vec2 local;
        // The screen point at the rectangle's local (-width/2 + 10, 0) is inside and red; 20 units left of the edge is not.
        glm::vec2 inside =
            RectTransformUtility::WorldToScreenPoint(eventCamera, rect.TransformPoint({rect.GetRect().x + 10, 0, 0}));
        glm::vec2 outside =
            RectTransformUtility::WorldToScreenPoint(eventCamera, rect.TransformPoint({rect.GetRect().x - 20, 0, 0}));
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, inside, eventCamera, local));
        EXPECT_NEAR(local.x, rect.GetRect().x + 10, 0.05f);
        EXPECT_TRUE(Near(world.Pixel(static_cast<int>(inside.x), static_cast<int>(inside.y)), RED));
        EXPECT_TRUE(Near(world.Pixel(static_cast<int>(outside.x), static_cast<int>(outside.y)), GREY));
        EXPECT_NEAR(inside.x, 540 * 0.1f + 10 * canvas->ScaleFactor(), 1.0f) << "hand-computed: anchors times the screen";
        world.Scene().DestroyImmediate(root);
    }
}

TEST(GLRender, UiOverTheUpscaledImageBlendsTheSameAsOverTheFullSizeOne) {
    // At the render scale the first plain UI rectangle rides along with the upscale
    // (one pass over its pixels): it must blend, and what is drawn after it must land,
    // as at full size, for an overlay canvas and for one a second camera draws.
    for (const float scale : {1.0f, 0.5f}) {
        for (RenderMode mode : {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera}) {
            SCOPED_TRACE(std::string("scale ") + std::to_string(scale) +
                         (mode == RenderMode::ScreenSpaceOverlay ? ", overlay" : ", camera"));
            GlTestWorld world;
            SKIP_WITHOUT_GL(world);
            RenderScale::Set(scale);
            Camera& camera = world.MakeCamera({0, 0, -5}, {0, 0, 0}, RED);
            camera.allowDynamicResolution = true;
            Camera& uiCamera = world.MakeCamera({0, 0, -5});
            uiCamera.depth = 1;
            uiCamera.clearFlags = CameraClearFlags::Depth;
            GameObject& root = world.Scene().CreateGameObject("Canvas", nullptr, true);
            auto* canvas = root.AddComponent<Canvas>();
            canvas->renderMode = mode;
            canvas->worldCamera = Ref<Camera>(&uiCamera);
            canvas->planeDistance = 5;
            GameObject& tint = world.Scene().CreateGameObject("Tint", &root.GetTransform(), true);
            auto& rect = static_cast<RectTransform&>(tint.GetTransform());
            rect.anchorMin = {0.1f, 0.2f};
            rect.anchorMax = {0.6f, 0.5f};
            rect.sizeDelta = {0, 0};
            tint.AddComponent<Image>()->color = {0, 0, 1, 0.5f};
            GameObject& mark = world.Scene().CreateGameObject("Mark", &tint.GetTransform(), true);
            static_cast<RectTransform&>(mark.GetTransform()).sizeDelta = {40, 40};
            mark.AddComponent<Image>()->color = GREEN;
            world.Frame();
            const int left = static_cast<int>(540 * 0.1f), right = static_cast<int>(540 * 0.6f);
            const int bottom = static_cast<int>(960 * 0.2f), top = static_cast<int>(960 * 0.5f);
            const Color half{0.5f, 0, 0.5f, 1};
            EXPECT_TRUE(Near(world.Pixel(left + 2, bottom + 2), half)) << Describe(world.Pixel(left + 2, bottom + 2));
            EXPECT_TRUE(Near(world.Pixel(right - 2, top - 2), half)) << Describe(world.Pixel(right - 2, top - 2));
            EXPECT_TRUE(Near(world.Pixel(left - 2, bottom + 2), RED)) << Describe(world.Pixel(left - 2, bottom + 2));
            EXPECT_TRUE(Near(world.Pixel(left + 2, top + 2), RED)) << Describe(world.Pixel(left + 2, top + 2));
            EXPECT_TRUE(Near(world.Pixel(right + 2, top - 2), RED)) << Describe(world.Pixel(right + 2, top - 2));
            EXPECT_TRUE(Near(world.Pixel((left + right) / 2, (bottom + top) / 2), GREEN))
                << "drawn after the tint: " << Describe(world.Pixel((left + right) / 2, (bottom + top) / 2));
        }
    }
    RenderScale::Set(1.0f);
}

TEST(GLRender, OverlappingImagesDrawInHierarchyOrderWhateverOrderTheyWereEnabledIn) {
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    world.MakeCamera({0, 0, -5}, {0, 0, 0}, GREY);
    GameObject& root = world.Scene().CreateGameObject("Canvas", nullptr, true);
    root.AddComponent<Canvas>();
    auto makeImage = [&](const char* name, Transform& parent, Color color) -> GameObject& {
        GameObject& o = world.Scene().CreateGameObject(name, &parent, true);
        static_cast<RectTransform&>(o.GetTransform()).sizeDelta = {200, 200};
        o.AddComponent<Image>()->color = color;
        return o;
    };
    GameObject& red = makeImage("Red", root.GetTransform(), RED);
    GameObject& green = makeImage("Green", root.GetTransform(), GREEN);
    auto centre = [&] { return world.Pixel(270, 480); };

    red.GetComponent<Image>()->SetEnabled(false);
    red.GetComponent<Image>()->SetEnabled(true); // joins the draw list after green
    world.Frame();
    EXPECT_TRUE(Near(centre(), GREEN)) << "the later sibling is on top, not the later registration";
    green.GetTransform().SetAsFirstSibling();
    world.Frame();
    EXPECT_TRUE(Near(centre(), RED));

    // A disabled canvas inside the root hides what it holds; the root draws it when enabled.
    GameObject& nested = world.Scene().CreateGameObject("Nested", &root.GetTransform(), true);
    auto* nestedCanvas = nested.AddComponent<Canvas>();
    makeImage("Blue", nested.GetTransform(), BLUE);
    nestedCanvas->SetEnabled(false);
    world.Frame();
    EXPECT_TRUE(Near(centre(), RED));
    nestedCanvas->SetEnabled(true);
    world.Frame();
    EXPECT_TRUE(Near(centre(), BLUE));
}

TEST(GLRender, TextIsDrawnInItsColourInsideItsRectangle) {
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    world.MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    GameObject& root = world.Scene().CreateGameObject("Canvas", nullptr, true);
    root.AddComponent<Canvas>();
    GameObject& label = world.Scene().CreateGameObject("Label", &root.GetTransform(), true);
    auto& rect = static_cast<RectTransform&>(label.GetTransform());
    rect.sizeDelta = {400, 120};
    auto* text = label.AddComponent<Text>();
    text->SetText("Stage 12");
    text->fontSize = 60;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = GREEN;
    text->font = "Fonts/NoSuchFont";
    ScopedLogCapture capture;
    world.Frame();
    world.Frame();
    EXPECT_EQ(capture.Count(LogLevel::Error, "font \"Fonts/NoSuchFont\" not found"), 1) << "reported once, default font drawn";
    int green = 0, outside = 0;
    for (int y = 0; y < 960; y += 2)
        for (int x = 0; x < 540; x += 2) {
            Color c = world.Pixel(x, y);
            if (c.g > 0.5f) {
                bool in = x >= 70 && x <= 470 && y >= 420 && y <= 540;
                (in ? green : outside) += 1;
            }
        }
    EXPECT_GT(green, 200) << "glyph pixels";
    EXPECT_EQ(outside, 0);
}

TEST(GLRender, BrokenShadersAndMissingSpritesAreReportedAndDrawVisibly) {
    ::testsupport::TempDir dir;
    dir.Write("Resources/Shaders/Test/Broken.vert",
              "layout(location = 0) in vec3 a_Position;\nvoid main() { gl_Position = vec4(a_Position, 1.0); }\n");
    dir.Write("Resources/Shaders/Test/Broken.frag", "void main() { this is not glsl; }\n");
    for (const char* stage : {".vert", ".frag"}) { // the UI shader, to see the sprite's fallback
        auto text = Resources::ReadText("Shaders/UI/Default", stage);
        ASSERT_TRUE(text);
        dir.Write(std::string("Resources/Shaders/UI/Default") + stage, *text);
    }
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    Resources::SetRoot(dir.Path() / "Resources");
    ScopedLogCapture capture;
    world.MakeCamera({0, 0, -5}, {0, 0, 0}, GREY);
    world.MakePrimitive("Quad", {1, 1, 1}, {-1, 0, 0}, RED, std::make_shared<Material>("Test/Broken"));
    world.MakePrimitive("Quad", {1, 1, 1}, {1, 0, 0}, RED, std::make_shared<Material>("Test/Missing"));
    GameObject& root = world.Scene().CreateGameObject("Canvas", nullptr, true);
    root.AddComponent<Canvas>();
    GameObject& icon = world.Scene().CreateGameObject("Icon", &root.GetTransform(), true);
    static_cast<RectTransform&>(icon.GetTransform()).anchoredPosition = {0, 300};
    auto* image = icon.AddComponent<Image>();
    image->sprite = Resources::Load<Sprite>("Sprites/Gone");
    EXPECT_EQ(image->sprite, nullptr) << "a missing sprite is null; the caller reports it";
    world.Frame();
    world.Frame();
    EXPECT_EQ(capture.Count(LogLevel::Error, "shader \"Test/Broken\" does not build"), 1) << "once, with the driver's words";
    EXPECT_EQ(capture.Count(LogLevel::Error, "fragment stage"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "shader \"Test/Missing\" not found"), 1);
    Camera* camera = Camera::Main();
    for (float x : {-1.0f, 1.0f}) {
        glm::vec3 s = camera->WorldToScreenPoint({x, 0, 0});
        EXPECT_TRUE(Near(world.Pixel(static_cast<int>(s.x), static_cast<int>(s.y)), Color(1, 0, 1, 1)))
            << "error colour at x " << x;
    }
    EXPECT_TRUE(Near(world.Pixel(270, 780), Color::White())) << "an image without its sprite draws as a plain rectangle";
}

} // namespace
