// Renderer components: own material instances, line positions and the line's ribbon.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

class RendererTest : public ::testing::Test {
protected:
    template <class R> void ExpectOwnMaterialInstance() {
        auto shared = std::make_shared<Material>("Unlit/Color");
        shared->SetColor("_Color", Color(1, 0, 0, 1));
        auto* a = runtime.GetScene().CreateGameObject("A").AddComponent<R>();
        auto* b = runtime.GetScene().CreateGameObject("B").AddComponent<R>();
        EXPECT_FALSE(a->GetMaterial()) << "no shared material, no instance";
        a->SetSharedMaterial(shared);
        b->SetSharedMaterial(shared);

        auto own = a->GetMaterial();
        ASSERT_TRUE(own);
        EXPECT_NE(own, shared);
        EXPECT_EQ(a->GetMaterial(), own) << "made once, then kept";
        own->SetColor("_Color", Color(1, 0, 0, 0.25f));
        EXPECT_EQ(shared->MainColor().a, 1.0f) << "the shared asset is untouched";
        EXPECT_EQ(a->GetSharedMaterial(), shared);
        EXPECT_EQ(a->RenderMaterial(), own);
        EXPECT_EQ(b->RenderMaterial(), shared) << "other renderers still draw the shared one";

        a->SetSharedMaterial(shared);
        EXPECT_EQ(a->RenderMaterial(), shared) << "a new shared material drops the instance";
    }

    Runtime runtime;
};

TEST_F(RendererTest, GetMaterialMakesAnOwnInstanceOnFirstCall) {
    ExpectOwnMaterialInstance<MeshRenderer>();
    ExpectOwnMaterialInstance<LineRenderer>();
}

TEST_F(RendererTest, LinePositionsGrowShrinkAndRejectBadIndices) {
    auto* line = runtime.GetScene().CreateGameObject("Line").AddComponent<LineRenderer>();
    line->SetPositions({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    line->SetPositionCount(2);
    EXPECT_EQ(line->GetPosition(1), glm::vec3(2, 2, 2));
    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(3), glm::vec3(0));
    line->SetPosition(3, {5, 0, 0});
    EXPECT_EQ(line->Positions().back(), glm::vec3(5, 0, 0));

    ScopedLogCapture capture;
    line->SetPosition(4, {9, 9, 9});
    EXPECT_EQ(line->GetPosition(-1), glm::vec3(0));
    EXPECT_EQ(capture.Count(LogLevel::Error, "on 'Line': SetPosition index 4 out of range"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error, "GetPosition index -1 out of range"), 1);
    EXPECT_EQ(line->PositionCount(), 4);
}

TEST_F(RendererTest, StripInterpolatesWidthAndColourByDistanceAndFacesTheEye) {
    auto* line = runtime.GetScene().CreateGameObject("Line").AddComponent<LineRenderer>();
    // Chords of 1 and 2: the middle point is a third of the way along.
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
    line->startWidth = 0.1f; // narrow against the chords, so the ribbon does not fold at the turn
    line->endWidth = 0.04f;
    line->widthMultiplier = 2.0f;
    line->startColor = Color(1, 0, 0, 1);
    line->endColor = Color(0, 0, 1, 0);
    const glm::vec3 view(0, 0, 1); // looking along +z

    std::vector<glm::vec3> vertices;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    line->BuildStrip(view, vertices, colors, indices);
    ASSERT_EQ(vertices.size(), 6u);
    ASSERT_EQ(colors.size(), 6u);
    ASSERT_EQ(indices.size(), 12u);

    const float fractions[] = {0.0f, 1.0f / 3.0f, 1.0f};
    for (size_t i = 0; i < 3; ++i) {
        const glm::vec3 p = line->Positions()[i];
        const glm::vec3 a = vertices[2 * i], b = vertices[2 * i + 1];
        float width = 2.0f * (0.1f + (0.04f - 0.1f) * fractions[i]);
        EXPECT_NEAR(glm::length(b - a), width, 1e-5f) << "point " << i;
        EXPECT_NEAR(glm::length((a + b) * 0.5f - p), 0.0f, 1e-5f) << "centred on the point";
        EXPECT_NEAR(glm::dot(b - a, view), 0.0f, 1e-6f) << "across the view";
        Color expected = Color::Lerp(line->startColor, line->endColor, fractions[i]);
        EXPECT_NEAR(colors[2 * i].b, expected.b, 1e-6f);
        EXPECT_NEAR(colors[2 * i + 1].a, expected.a, 1e-6f);
    }
    EXPECT_NEAR(glm::dot(vertices[1] - vertices[0], glm::vec3(1, 0, 0)), 0.0f, 1e-6f) << "across the first chord";
    for (size_t t = 0; t < indices.size(); t += 3) {
        glm::vec3 face =
            glm::cross(vertices[indices[t + 1]] - vertices[indices[t]], vertices[indices[t + 2]] - vertices[indices[t]]);
        EXPECT_LT(glm::dot(face, view), 0.0f) << "triangle " << t / 3 << " faces the eye";
    }

    line->SetPositions({{0, 0, 0}, {0, 0, 4}}); // seen end-on: still a finite ribbon
    line->BuildStrip(view, vertices, colors, indices);
    for (const auto& v : vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    line->SetPositions({{0, 0, 0}});
    line->BuildStrip(view, vertices, colors, indices);
    EXPECT_TRUE(vertices.empty() && colors.empty() && indices.empty());
}

} // namespace
