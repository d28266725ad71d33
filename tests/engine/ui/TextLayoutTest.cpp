// Where a text's image goes in its rectangle: wrapped at the rectangle's width, or,
// shrinking to fit, on one line drawn no wider than the rectangle.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/RectTransform.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

/// Draws nothing; makes text images of a fixed advance per character, wrapped in
/// lines at the request's width, and keeps the quads added.
class MeasuringContext final : public UiDrawContext {
public:
    static constexpr int ADVANCE = 10; ///< pixels per character at any size
    float PixelsPerUnit() const override { return 1.0f; }
    void AddQuad(const glm::vec3 corners[4], glm::vec2, glm::vec2, const Color&, const Texture2D*) override {
        quads.push_back({corners[0].x, corners[0].y, corners[2].x, corners[2].y});
    }
    void AddTriangles(const UiVertex*, std::size_t, const std::uint32_t*, std::size_t, const Color&, const Texture2D*) override {}
    bool CanDrawText() const override { return true; }
    const Texture2D* TextImage(int, const TextImageRequest& request, bool) override {
        lastRequest = request;
        int width = static_cast<int>(request.text.size()) * ADVANCE, lines = 1;
        if (request.wrapWidth > 0 && width > request.wrapWidth) {
            lines = (width + request.wrapWidth - 1) / request.wrapWidth;
            width = request.wrapWidth;
        }
        image = std::make_unique<Texture2D>(width, lines * request.pixelSize);
        return image.get();
    }

    struct Quad {
        float x0, y0, x1, y1;
    };
    std::vector<Quad> quads;
    TextImageRequest lastRequest;
    std::unique_ptr<Texture2D> image;
};

TEST(TextLayoutTest, ALongTextWrapsOrShrinksToOneLineWithinItsRectangle) {
    Runtime runtime;
    GameObject& o = runtime.GetScene().CreateGameObject("Label", nullptr, true);
    auto& rect = static_cast<RectTransform&>(o.GetTransform());
    rect.sizeDelta = {100, 40};
    Text* text = o.AddComponent<Text>();
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleCenter;
    text->SetText("STAGE 2147483647"); // 160 pixels at 10 a character

    MeasuringContext wrapping;
    text->DrawUi(wrapping);
    EXPECT_EQ(wrapping.lastRequest.wrapWidth, 100);
    ASSERT_EQ(wrapping.quads.size(), 1u);
    EXPECT_FLOAT_EQ(wrapping.quads[0].y1 - wrapping.quads[0].y0, 40.0f) << "two lines of 20";

    text->isShrinkToFit = true;
    text->SetDirty();
    MeasuringContext shrinking;
    text->DrawUi(shrinking);
    EXPECT_EQ(shrinking.lastRequest.wrapWidth, 0) << "one line";
    ASSERT_EQ(shrinking.quads.size(), 1u);
    const auto& q = shrinking.quads[0];
    EXPECT_FLOAT_EQ(q.x1 - q.x0, 100.0f) << "as wide as the rectangle";
    EXPECT_FLOAT_EQ(q.y1 - q.y0, 20.0f * 100.0f / 160.0f) << "the line's height shrinks with it";
    EXPECT_FLOAT_EQ(q.x0, -50.0f);
    EXPECT_FLOAT_EQ((q.y0 + q.y1) * 0.5f, 0.0f) << "still centred";

    text->SetText("STAGE 7"); // 70 pixels: fits as it is
    MeasuringContext fitting;
    text->DrawUi(fitting);
    ASSERT_EQ(fitting.quads.size(), 1u);
    EXPECT_FLOAT_EQ(fitting.quads[0].x1 - fitting.quads[0].x0, 70.0f) << "a text that fits is not stretched";
    EXPECT_FLOAT_EQ(fitting.quads[0].y1 - fitting.quads[0].y0, 20.0f);
}

} // namespace
