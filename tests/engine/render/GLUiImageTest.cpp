// UI images through the real GL renderer: a nine-slice image compared with the
// image its slices must make, a raw image's texture rectangle, and cameras that
// share the screen through their viewport rectangles.
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "GlTestWorld.h"
#include "engine/object/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

using namespace engine;
using namespace testsupport;

namespace {

// 540 x 960 screen; an overlay canvas without a scaler draws one unit a pixel, its
// centre at (270, 480).
class GLUiImage : public ::testing::Test {
protected:
    GameObject& Element(const char* name, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
        if (!canvas) {
            GameObject& root = world.Scene().CreateGameObject("Canvas", nullptr, true);
            canvas = root.AddComponent<Canvas>();
        }
        GameObject& o = world.Scene().CreateGameObject(name, &canvas->GetTransform(), true);
        auto& rect = static_cast<RectTransform&>(o.GetTransform());
        rect.sizeDelta = size;
        rect.anchoredPosition = offset;
        return o;
    }

    GlTestWorld world;
    Canvas* canvas = nullptr;
};

// Nine colours, one per slice of a 40 x 40 texture with a border of 10 texels.
const Color SLICE_COLOURS[3][3] = {
    // [row from the bottom][column from the left]
    {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)},
    {Color(1, 1, 0, 1), Color(1, 1, 1, 1), Color(0, 1, 1, 1)},
    {Color(1, 0, 1, 1), Color(0.5f, 0.5f, 0.5f, 1), Color(0, 0, 0, 1)},
};

int SliceOf(int texel) { return texel < 10 ? 0 : texel < 30 ? 1 : 2; }

TEST_F(GLUiImage, ANineSliceImageMatchesTheImageItsSlicesMake) {
    SKIP_WITHOUT_GL(world);
    auto texture = std::make_shared<Texture2D>(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) texture->SetPixel(x, y, SLICE_COLOURS[SliceOf(y)][SliceOf(x)]);
    texture->Apply();
    // 50 pixels a unit: each border texel is 2 units (= pixels) on the screen.
    auto sprite = Sprite::Create(texture, {0, 0, 40, 40}, {0.5f, 0.5f}, 50.0f, {10, 10, 10, 10});
    ASSERT_TRUE(sprite);
    world.MakeCamera({0, 0, -10}, {0, 0, 0}, Color(0.2f, 0.2f, 0.2f, 1));
    auto* image = Element("Panel", {300, 160}).AddComponent<Image>();
    image->sprite = sprite;
    image->type = ImageType::Sliced;
    world.Frame();

    // The image covers (120, 400)-(420, 560); its corners are 20 px, the rest stretches.
    const int x0 = 120, y0 = 400, xs[4] = {0, 20, 280, 300}, ys[4] = {0, 20, 140, 160};
    // Filtering blends neighbouring texels for half a texel where two slices meet:
    // 1 px in the corners, 6.5 px where 20 texels stretch over 260.
    const int MARGIN = 8;
    int compared = 0, wrong = 0;
    std::string firstWrong;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int y = ys[row] + MARGIN; y < ys[row + 1] - MARGIN; ++y)
                for (int x = xs[column] + MARGIN; x < xs[column + 1] - MARGIN; ++x) {
                    ++compared;
                    Color got = world.Pixel(x0 + x, y0 + y);
                    if (Near(got, SLICE_COLOURS[row][column], 0.03f)) continue;
                    if (wrong++ == 0) {
                        // A stream: gcc 12 warns falsely (-Wrestrict) on the chained string + form here.
                        std::ostringstream where;
                        where << "(" << x << ", " << y << "): " << Describe(got);
                        firstWrong = where.str();
                    }
                }
    EXPECT_GT(compared, 25000);
    EXPECT_EQ(wrong, 0) << "first wrong pixel " << firstWrong;
    EXPECT_TRUE(Near(world.Pixel(x0 - 2, y0 + 80), Color(0.2f, 0.2f, 0.2f, 1))) << "nothing outside the rectangle";

    // Without its centre, the background shows through the middle.
    image->fillCenter = false;
    world.Frame();
    EXPECT_TRUE(Near(world.Pixel(270, 480), Color(0.2f, 0.2f, 0.2f, 1)));
    EXPECT_TRUE(Near(world.Pixel(x0 + 10, y0 + 10), SLICE_COLOURS[0][0]));
}

TEST_F(GLUiImage, ARawImageShowsItsTextureRectangle) {
    SKIP_WITHOUT_GL(world);
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, Color(0, 1, 0, 1));
    texture->SetPixel(1, 0, Color(0, 0, 1, 1));
    texture->Apply();
    world.MakeCamera({0, 0, -10});
    auto* raw = Element("Photo", {200, 100}).AddComponent<RawImage>();
    raw->texture = texture;
    raw->uvRect = {0.75f, 0.0f, 0.25f, 1.0f}; // inside the right texel only
    world.Frame();
    for (int x : {180, 270, 360}) EXPECT_TRUE(Near(world.Pixel(x, 480), Color(0, 0, 1, 1))) << "x " << x;
    raw->uvRect = {0.0f, 0.0f, 0.25f, 1.0f};
    world.Frame();
    EXPECT_TRUE(Near(world.Pixel(270, 480), Color(0, 1, 0, 1)));
}

TEST_F(GLUiImage, AChildGraphicDrawsOverItsParentWhateverTheComponentOrder) {
    SKIP_WITHOUT_GL(world);
    world.MakeCamera({0, 0, -10});
    GameObject& face = Element("Face", {200, 100});
    face.AddComponent<RawImage>(); // a component before the image, as a button's would be
    face.AddComponent<Image>()->color = Color(1, 0.5f, 0, 1);
    GameObject& label = world.Scene().CreateGameObject("Label", &face.GetTransform(), true);
    static_cast<RectTransform&>(label.GetTransform()).sizeDelta = {50, 50};
    label.AddComponent<Image>()->color = Color(1, 1, 1, 1);
    face.GetComponent<RawImage>()->color = Color(0, 0, 1, 1);
    world.Frame();
    EXPECT_TRUE(Near(world.Pixel(270, 480), Color(1, 1, 1, 1))) << "the child on top: " << Describe(world.Pixel(270, 480));
    EXPECT_TRUE(Near(world.Pixel(200, 480), Color(1, 0.5f, 0, 1))) << "the parent's later component over its earlier one";
}

TEST_F(GLUiImage, CamerasShareTheScreenThroughTheirViewports) {
    SKIP_WITHOUT_GL(world);
    Camera& left = world.MakeCamera({0, 0, -5}, {0, 0, 0}, Color(1, 0, 0, 1));
    left.rect = {0.0f, 0.0f, 0.5f, 1.0f};
    Camera& right = world.MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0, 1, 1));
    right.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    right.depth = 1;
    world.MakePrimitive("Box", {1, 1, 1}, {0, 0, 0}, Color(0, 1, 0, 1));
    world.Frame();
    EXPECT_TRUE(Near(world.Pixel(20, 480), Color(1, 0, 0, 1))) << "left half cleared by the left camera";
    EXPECT_TRUE(Near(world.Pixel(520, 480), Color(0, 0, 1, 1))) << "the right camera's clear stays on its half";
    EXPECT_TRUE(Near(world.Pixel(135, 480), Color(0, 1, 0, 1))) << "the box in the middle of each viewport";
    EXPECT_TRUE(Near(world.Pixel(405, 480), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(world.Pixel(270, 480), Color(1, 0, 0, 1)) || Near(world.Pixel(270, 480), Color(0, 0, 1, 1)))
        << "the screen's centre is between the two cubes";
    glm::vec3 screen = right.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(screen.x, 405.0f, 0.5f) << "conversions follow the viewport";
    EXPECT_NEAR(right.ScreenToWorldPoint({405, 480, 5}).x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(right.Aspect(), 270.0f / 960.0f);
}

} // namespace
