// Textures in memory: pixels bottom-up, read-back into a part of a texture with
// clipping, PNG round trips (top row first in the file), the texture loader's
// errors, and pooled temporary render textures.
#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/data/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(TextureTest, ReadPixelsCopiesTheActiveTextureClippedToBothImages) {
    Runtime runtime;
    auto rendering = RenderSystem::Install(runtime);
    RenderTexture rt(8, 8, 0);
    rt.Create();
    Renderer& r = rendering->GetRenderer();
    r.SetTarget(&rt);
    r.Clear(true, true, Color(0, 1, 0, 1));

    Texture2D t(4, 4);
    RenderTexture::SetActive(&rt);
    t.ReadPixels({6, 6, 4, 4}, 1, 1); // only 2 x 2 of the source exist
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(t.GetPixel(1, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(t.GetPixel(2, 2), Color(0, 1, 0, 1));
    EXPECT_EQ(t.GetPixel(3, 3), Color::Clear()) << "outside the source";
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear()) << "left of the destination corner";
    EXPECT_EQ(t.GetPixel(9, 9), Color::Clear()) << "out of range reads clear";
}

TEST(TextureTest, PngRoundTripKeepsTheLowerLeftPixelAtTheOrigin) {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Color(1, 0, 0, 1));
    t.SetPixel(1, 1, Color(0, 0, 1, 1));
    ::testsupport::TempDir dir;
    auto file = (dir.Path() / "t.png").string();
    if (t.EncodeToPng().empty()) GTEST_SKIP() << "no PNG support in this build";
    std::string why;
    ASSERT_TRUE(t.EncodeToPngFile(file, why)) << why;
    auto back = Texture2D::LoadFile(file, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(back->GetPixel(1, 1), Color(0, 0, 1, 1));

    EXPECT_FALSE(Texture2D::LoadFile((dir.Path() / "nothing.png").string(), why));
    EXPECT_NE(why.find("cannot read the image \"" + (dir.Path() / "nothing.png").string() + "\""), std::string::npos) << why;
}

TEST(RenderTextureTest, TemporariesAreReusedBySizeAndSizeChangesRemakeStorage) {
    RenderTexture* a = RenderTexture::GetTemporary(32, 16, 24);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture* b = RenderTexture::GetTemporary(32, 16, 24);
    EXPECT_EQ(a, b);
    RenderTexture* c = RenderTexture::GetTemporary(32, 16, 24);
    EXPECT_NE(b, c) << "one in use is not handed out twice";
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(c);

    RenderTexture rt(0, -5);
    EXPECT_EQ(rt.Width(), 1) << "sizes are at least one pixel";
    EXPECT_EQ(RenderTexture::Screen().Width(), 540) << "the screen stand-in follows the Screen";
    EXPECT_TRUE(RenderTexture::Screen().IsScreen());
}

} // namespace
