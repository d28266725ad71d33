// The triangles images draw: every fill method and origin, nine slices, aspect fitting.
#include "engine/ui/ImageMesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/FloatMath.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/EngineRegistration.h"
#include "engine/data/Log.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

namespace engine {
namespace {

/// Whether point `p` lies in one of the mesh's triangles.
bool Covers(const ImageMesh& mesh, glm::vec2 p) {
    auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::vec2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                  c = mesh.vertices[mesh.indices[i + 2]].position;
        float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) return true;
    }
    return false;
}

// A 40x20 texture; the sprite is its right half, so texture coordinates run 0.5..1 across.
std::shared_ptr<Sprite> HalfSprite(glm::vec4 border = glm::vec4(0.0f)) {
    return Sprite::Create(std::make_shared<Texture2D>(40, 20), {20, 0, 20, 20}, {0.5f, 0.5f}, 100.0f, border);
}

const Rect RECT{-50, -50, 100, 100};

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    glm::vec2 inside, outside; // in the unit square
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, RevealsTheRightPartWithMatchingTextureCoordinates) {
    const FillCase& c = GetParam();
    Image image;
    image.sprite = HalfSprite();
    image.type = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    ImageMesh mesh = BuildImageMesh(image, RECT);
    auto at = [](glm::vec2 unit) { return glm::vec2(RECT.x, RECT.y) + unit * glm::vec2(RECT.width, RECT.height); };
    EXPECT_NEAR(mesh.Area(), c.amount * RECT.width * RECT.height, 1e-2f);
    EXPECT_TRUE(Covers(mesh, at(c.inside)));
    EXPECT_FALSE(Covers(mesh, at(c.outside)));
    for (const ImageMesh::Vertex& v : mesh.vertices) {
        glm::vec2 unit = (v.position - glm::vec2(RECT.x, RECT.y)) / glm::vec2(RECT.width, RECT.height);
        EXPECT_NEAR(v.uv.x, 0.5f + unit.x * 0.5f, 1e-5f);
        EXPECT_NEAR(v.uv.y, unit.y, 1e-5f);
    }
    image.fillAmount = 1.0f;
    EXPECT_NEAR(BuildImageMesh(image, RECT).Area(), RECT.width * RECT.height, 1e-2f) << "full";
    image.fillAmount = 0.0f;
    EXPECT_TRUE(BuildImageMesh(image, RECT).IsEmpty()) << "empty";
}

// Halves and quarters are exact areas by the square's symmetry.
INSTANTIATE_TEST_SUITE_P(
    EveryMethodAndOrigin, FillTest,
    ::testing::Values(FillCase{"HorizontalLeft", FillMethod::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
                      FillCase{"HorizontalRight", FillMethod::Horizontal, 1, true, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
                      FillCase{"VerticalBottom", FillMethod::Vertical, 0, true, 0.25f, {0.5f, 0.2f}, {0.5f, 0.3f}},
                      FillCase{"VerticalTop", FillMethod::Vertical, 1, true, 0.25f, {0.5f, 0.8f}, {0.5f, 0.7f}},
                      FillCase{"Radial90BottomLeftClockwise", FillMethod::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
                      FillCase{"Radial90BottomLeftCounter", FillMethod::Radial90, 0, false, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
                      FillCase{"Radial90TopLeftClockwise", FillMethod::Radial90, 1, true, 0.5f, {0.8f, 0.8f}, {0.2f, 0.2f}},
                      FillCase{"Radial90TopRightClockwise", FillMethod::Radial90, 2, true, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
                      FillCase{"Radial90BottomRightClockwise", FillMethod::Radial90, 3, true, 0.5f, {0.2f, 0.2f}, {0.8f, 0.8f}},
                      FillCase{"Radial180BottomClockwise", FillMethod::Radial180, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
                      FillCase{"Radial180BottomCounter", FillMethod::Radial180, 0, false, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
                      FillCase{"Radial180LeftClockwise", FillMethod::Radial180, 1, true, 0.5f, {0.5f, 0.75f}, {0.5f, 0.25f}},
                      FillCase{"Radial180TopClockwise", FillMethod::Radial180, 2, true, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
                      FillCase{"Radial180RightClockwise", FillMethod::Radial180, 3, true, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
                      FillCase{"Radial360BottomClockwise", FillMethod::Radial360, 0, true, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
                      FillCase{"Radial360BottomCounter", FillMethod::Radial360, 0, false, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
                      FillCase{"Radial360RightClockwise", FillMethod::Radial360, 1, true, 0.25f, {0.75f, 0.25f}, {0.75f, 0.75f}},
                      FillCase{"Radial360TopClockwise", FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
                      FillCase{"Radial360LeftClockwise", FillMethod::Radial360, 3, true, 0.75f, {0.75f, 0.25f}, {0.25f, 0.25f}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(ImageMesh, Radial360ThreeQuartersLeavesOutTheLastQuarterOnly) {
    Image image;
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.fillAmount = 0.1f; // 36 degrees clockwise from straight down: a thin wedge left of it
    ImageMesh mesh = BuildImageMesh(image, {0, 0, 1, 1});
    EXPECT_TRUE(Covers(mesh, {0.45f, 0.05f}));
    EXPECT_FALSE(Covers(mesh, {0.55f, 0.05f}));
    EXPECT_FALSE(Covers(mesh, {0.05f, 0.45f}));
    EXPECT_NEAR(mesh.Area(), 0.5f * 0.5f * math::Tan(36.0f * 3.14159265f / 180.0f) * 0.5f, 1e-4f);
}

TEST(ImageMesh, SlicedKeepsItsCornersAndStretchesTheRest) {
    Image image;
    image.type = ImageType::Sliced;
    image.sprite = HalfSprite({4, 2, 6, 8}); // left, bottom, right, top pixels of a 20x20 sprite
    ImageMesh mesh = BuildImageMesh(image, {0, 0, 200, 100});
    ASSERT_EQ(mesh.indices.size(), 9u * 6u);
    EXPECT_NEAR(mesh.Area(), 200.0f * 100.0f, 1e-2f);
    // The lower-left corner slice: 4 by 2 units (100 pixels a unit is one unit a pixel), its texels 4 by 2.
    const ImageMesh::Vertex* corner = nullptr;
    for (size_t q = 0; q < mesh.vertices.size(); q += 4)
        if (mesh.vertices[q].position == glm::vec2(0, 0)) corner = &mesh.vertices[q];
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner[2].position, glm::vec2(4, 2));
    EXPECT_NEAR(corner[2].uv.x, 0.5f + 4.0f / 40.0f, 1e-6f);
    EXPECT_NEAR(corner[2].uv.y, 2.0f / 20.0f, 1e-6f);
    EXPECT_TRUE(Covers(mesh, {196, 95})) << "top-right corner slice";

    image.fillCenter = false;
    mesh = BuildImageMesh(image, {0, 0, 200, 100});
    EXPECT_EQ(mesh.indices.size(), 8u * 6u);
    EXPECT_FALSE(Covers(mesh, {100, 50}));

    image.fillCenter = true;
    image.pixelsPerUnitMultiplier = 2.0f;
    mesh = BuildImageMesh(image, {0, 0, 200, 100});
    EXPECT_TRUE(Covers(mesh, {1.9f, 0.9f}));
    EXPECT_EQ(mesh.vertices[2].position, glm::vec2(2, 1)) << "a multiplier of 2 halves the corners";

    image.pixelsPerUnitMultiplier = 1.0f;
    mesh = BuildImageMesh(image, {0, 0, 5, 5}); // 10 units of left and right corners in 5
    EXPECT_EQ(mesh.vertices[2].position.x, 2.0f) << "corners too big for the rectangle shrink together";

    image.sprite = HalfSprite(); // no border: drawn whole
    EXPECT_EQ(BuildImageMesh(image, {0, 0, 200, 100}).indices.size(), 6u);
}

TEST(ImageMesh, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Image image;
    image.sprite = Sprite::Create(std::make_shared<Texture2D>(64, 32), {0, 0, 64, 32}, {0.5f, 0.5f});
    image.preserveAspect = true;
    ImageMesh mesh = BuildImageMesh(image, {0, 0, 100, 100});
    EXPECT_EQ(mesh.vertices[0].position, glm::vec2(0, 25));
    EXPECT_EQ(mesh.vertices[2].position, glm::vec2(100, 75));
    image.sprite = nullptr;
    EXPECT_NEAR(BuildImageMesh(image, {0, 0, 100, 100}).Area(), 10000.0f, 1e-3f) << "no sprite: the whole rectangle";
}

TEST(Sprite, CreateRefusesRectanglesOutsideTheTexture) {
    auto texture = std::make_shared<Texture2D>(16, 16);
    EXPECT_EQ(Sprite::Create(texture, {8, 8, 16, 8}, {0, 0}), nullptr);
    EXPECT_EQ(Sprite::Create(nullptr, {0, 0, 1, 1}, {0, 0}), nullptr);
    EXPECT_EQ(Sprite::Create(texture, {0, 0, 16, 16}, {0, 0}, 0.0f), nullptr);
    EXPECT_NE(Sprite::Create(texture, {8, 8, 8, 8}, {0, 0}), nullptr);
}

TEST(Sprite, LoadsADescriptionOrAWholeImageByResourcePath) {
    RegisterEngineTypes();
    testsupport::TempDir dir;
    Texture2D atlas(16, 8);
    std::filesystem::create_directories(dir.Path() / "Sprites");
    std::string why;
    ASSERT_TRUE(atlas.EncodeToPngFile((dir.Path() / "Sprites" / "Atlas.png").string(), why)) << why;
    dir.Write(
        "Sprites/Panel.json",
        R"({"texture": "Sprites/Atlas", "rect": [8, 0, 8, 8], "pivot": [0, 1], "pixelsPerUnit": 50, "border": [2, 2, 3, 3]})");
    dir.Write("Sprites/Broken.json", R"({"texture": "Sprites/Atlas", "rect": [12, 0, 8, 8]})");
    Resources::SetRoot(dir.Path());
    Resources::ClearCache();

    auto panel = Resources::Load<Sprite>("Sprites/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->TextureRect().x, 8);
    EXPECT_EQ(panel->Pivot(), glm::vec2(0, 1));
    EXPECT_EQ(panel->PixelsPerUnit(), 50.0f);
    EXPECT_EQ(panel->Border(), glm::vec4(2, 2, 3, 3));
    EXPECT_EQ(panel->UvMin(), glm::vec2(0.5f, 0.0f));

    auto whole = Resources::Load<Sprite>("Sprites/Atlas"); // no description: the whole image, centred
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->TextureRect().width, 16);
    EXPECT_EQ(whole->Pivot(), glm::vec2(0.5f, 0.5f));

    ScopedLogCapture log;
    EXPECT_FALSE(Resources::Load<Sprite>("Sprites/Broken"));
    EXPECT_EQ(log.Count(LogLevel::Error, "not inside the 16x8 texture"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Sprites/Broken.json"), 1);
    EXPECT_FALSE(Resources::Load<Sprite>("Sprites/Missing"));
    Resources::SetRoot(Resources::DefaultRoot());
    Resources::ClearCache();
}

} // namespace
} // namespace engine
