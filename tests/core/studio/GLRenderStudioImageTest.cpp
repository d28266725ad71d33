// A render studio's image where players see it: a studio draws a model into its
// render texture, a raw image on the screen's canvas shows that texture, and a
// material can sample it too. Real GL frames (SDL's offscreen driver or Xvfb).
#include <memory>

#include <gtest/gtest.h>

#include "core/studio/RenderStudio.h"
#include "engine/object/RectTransform.h"
#include "engine/render/GlTestWorld.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"

using namespace engine;
using namespace testsupport;

namespace {

const Color SCREEN(0.2f, 0.2f, 0.2f, 1), STUDIO_BACKGROUND(0, 0, 1, 1), MODEL(1, 0, 0, 1);

TEST(GLRenderStudioImage, ARawImageAndAMaterialShowWhatTheStudioDraws) {
    GlTestWorld world;
    SKIP_WITHOUT_GL(world);
    world.MakeCamera({0, 0, -10}, {0, 0, 0}, SCREEN);

    RenderStudio* studio = RenderStudio::Create("shop", std::make_shared<RenderTexture>(256, 256, 24));
    studio->renderCamera->clearFlags = CameraClearFlags::SolidColor;
    studio->renderCamera->backgroundColor = STUDIO_BACKGROUND;
    studio->SetDistance(5);
    studio->AddObject(world.MakePrimitive("Box", {1, 1, 1}, {0, 0, 0}, MODEL));
    std::shared_ptr<RenderTexture> image = studio->StartCamera();
    ASSERT_TRUE(image);

    // The screen: a 200 x 200 raw image on an overlay canvas (one unit a pixel, centre
    // at (270, 480)) and, at the left, a quad whose material samples the same texture.
    GameObject& root = world.Scene().CreateGameObject("Canvas", nullptr, true);
    root.AddComponent<Canvas>();
    GameObject& shown = world.Scene().CreateGameObject("Shown", &root.GetTransform(), true);
    static_cast<RectTransform&>(shown.GetTransform()).sizeDelta = {200, 200};
    auto* raw = shown.AddComponent<RawImage>();
    raw->renderTexture = image;

    auto material = std::make_shared<Material>("Unlit/Texture");
    material->SetTexture("_MainTex", image);
    world.MakePrimitive("Quad", {3, 3, 1}, {-3.5f, 0, 0}, Color::White(), material);

    world.Frame();
    world.Frame();

    // The model fills the middle of the studio's image, its background the corners.
    EXPECT_TRUE(Near(world.Pixel(270, 480), MODEL, 0.1f)) << Describe(world.Pixel(270, 480));
    EXPECT_TRUE(Near(world.Pixel(175, 385), STUDIO_BACKGROUND, 0.1f)) << Describe(world.Pixel(175, 385));
    EXPECT_TRUE(Near(world.Pixel(270, 700), SCREEN, 0.02f)) << "outside the image: " << Describe(world.Pixel(270, 700));
    // The quad left of the centre shows the studio's image too: blue, red in its middle.
    int red = 0, blue = 0;
    for (int x = 0; x < 200; ++x) {
        Color c = world.Pixel(x, 480);
        red += Near(c, MODEL, 0.1f);
        blue += Near(c, STUDIO_BACKGROUND, 0.1f);
    }
    EXPECT_GT(red, 5) << "the model on the material's quad";
    EXPECT_GT(blue, 5) << "the studio's background on the material's quad";
}

} // namespace
