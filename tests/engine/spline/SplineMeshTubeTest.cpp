// The tube bent along a spline: its shape, its robustness on degenerate strokes,
// and its lazy rebuilding.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMeshTube.h"
#include "support/MeshVolume.h"

using namespace engine;
using namespace engine::spline;

namespace {

glm::vec3 Unit(const glm::vec3& v) {
    float len = glm::length(v);
    return len < 0.00001f ? glm::vec3(0.0f) : v / len;
}

// Shapes the spline as the game does from a stroke: Hermite tangents that average the
// neighbouring chord directions, clamped to the shorter chord; zero at both ends.
void ShapeFromStroke(Spline& spline, const std::vector<glm::vec2>& points) {
    spline.Clear();
    const size_t n = points.size();
    const auto at = [&](size_t i) { return glm::vec3(points[i], 0.0f); };
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 vin = i > 0 ? at(i) - at(i - 1) : glm::vec3(0.0f);
        glm::vec3 vout = i + 1 < n ? at(i + 1) - at(i) : glm::vec3(0.0f);
        glm::vec3 t = Unit(vin) + Unit(vout);
        float limit = std::min(glm::length(vin), glm::length(vout));
        if (glm::length(t) > limit) t = limit > 0.0f ? glm::normalize(t) * limit : glm::vec3(0.0f);
        SplineNode node(at(i), at(i) + t / 3.0f);
        node.up = {0, 0, 1};
        spline.AddNode(node);
    }
    spline.RefreshCurves();
}

using testsupport::SignedVolume;

float PolygonArea(float radius, int sides) { return 0.5f * sides * radius * radius * std::sin(2.0f * 3.14159265f / sides); }

void ExpectWellFormed(const Mesh& mesh, const std::string& what) {
    for (const auto& p : mesh.Vertices()) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << what;
    for (const auto& n : mesh.Normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << what;
    for (const auto& uv : mesh.Uvs()) ASSERT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y)) << what;
    ASSERT_EQ(mesh.Normals().size(), mesh.Vertices().size()) << what;
    ASSERT_EQ(mesh.Uvs().size(), mesh.Vertices().size()) << what;
    ASSERT_EQ(mesh.Indices().size() % 3, 0u) << what;
    for (auto i : mesh.Indices()) ASSERT_LT(i, mesh.Vertices().size()) << what;
}

class SplineMeshTubeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& body = runtime.GetScene().CreateGameObject("Body");
        spline = body.AddComponent<Spline>();
        tube = runtime.GetScene().CreateGameObject("Tube", &body.GetTransform()).AddComponent<SplineMeshTube>();
    }

    Runtime runtime;
    Spline* spline = nullptr;
    SplineMeshTube* tube = nullptr;
};

TEST_F(SplineMeshTubeTest, StraightTwoPointStrokeIsAnEvenlyRingedClosedCylinder) {
    ShapeFromStroke(*spline, {{0, 0}, {1, 0}});
    tube->radius = 0.1f;
    tube->sides = 8;
    tube->segmentLength = 0.05f;
    auto mesh = tube->GetMesh();
    ExpectWellFormed(*mesh, "straight");

    ASSERT_EQ(tube->RingCount(), 21) << "20 equal steps of the unit length";
    ASSERT_EQ(mesh->VertexCount(), 21 * 9 + 2 * 10) << "rings with a seam vertex, then two caps with a centre each";
    EXPECT_EQ(mesh->TriangleCount(), 20 * 8 * 2 + 2 * 8);
    for (int k = 0; k < 21; ++k)
        for (int j = 0; j < 9; ++j) {
            const glm::vec3 p = mesh->Vertices()[static_cast<size_t>(k * 9 + j)];
            const glm::vec3 n = mesh->Normals()[static_cast<size_t>(k * 9 + j)];
            EXPECT_NEAR(glm::length(glm::vec2(p.y, p.z)), 0.1f, 1e-5f) << "on the surface, ring " << k;
            EXPECT_NEAR(p.x, k / 20.0f, 2e-3f) << "rings spaced by arc length, even with zero end tangents";
            EXPECT_NEAR(glm::length(n - glm::vec3(0, p.y, p.z) / 0.1f), 0.0f, 1e-4f) << "radial normal";
        }
    for (int k = 0; k < 21; ++k)
        EXPECT_NEAR(mesh->Vertices()[static_cast<size_t>(k * 9)].y, 0.1f, 1e-5f) << "the cross-section never turns";
    EXPECT_EQ(mesh->Normals()[21 * 9], glm::vec3(-1, 0, 0)) << "start cap faces back";
    EXPECT_EQ(mesh->Normals().back(), glm::vec3(1, 0, 0)) << "end cap faces forward";
    EXPECT_NEAR(SignedVolume(*mesh), PolygonArea(0.1f, 8) * 1.0f, 1e-5f) << "closed, every face front-out";
    EXPECT_NEAR(mesh->Bounds().Size().x, 1.0f, 1e-5f);

    tube->capEnds = false;
    EXPECT_EQ(tube->GetMesh()->VertexCount(), 21 * 9) << "a setting change rebuilds";
}

TEST_F(SplineMeshTubeTest, CurvedStrokeEnclosesTheSweptVolume) {
    std::vector<glm::vec2> arc;
    for (int i = 0; i <= 20; ++i) {
        float a = 1.5707963f * i / 20.0f;
        arc.push_back({2.0f * std::cos(a), 2.0f * std::sin(a)});
    }
    ShapeFromStroke(*spline, arc);
    tube->radius = 0.05f;
    tube->sides = 16;
    auto mesh = tube->GetMesh();
    ExpectWellFormed(*mesh, "arc");
    // Sweeping a section along a path far less curved than the section is wide: area x length.
    EXPECT_NEAR(SignedVolume(*mesh), PolygonArea(0.05f, 16) * spline->Length(),
                0.01f * PolygonArea(0.05f, 16) * spline->Length());
}

TEST_F(SplineMeshTubeTest, DegenerateStrokesGiveFiniteMeshesOrNone) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        int rings; // -1: just well formed
    };
    const Case cases[] = {
        // The turn node has a zero tangent and the direction reverses: two rings share it.
        {"turns straight back", {{0, 0}, {0.5f, 0}, {1, 0}, {0.5f, 0}, {0, 0}}, 4 * 10 + 1 + 1},
        {"repeated point", {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, -1},
        {"zigzag", {{0, 0}, {0.3f, 0.3f}, {0.6f, 0}, {0.3f, -0.3f}, {0.6f, -0.6f}, {0.62f, -0.6f}}, -1},
        {"all at one place", {{1, 1}, {1, 1}, {1, 1}}, 0},
        {"one point", {{1, 1}}, 0},
        {"no points", {}, 0},
    };
    for (const Case& c : cases) {
        ShapeFromStroke(*spline, c.points);
        auto mesh = tube->GetMesh();
        ExpectWellFormed(*mesh, c.name);
        if (c.rings >= 0) {
            EXPECT_EQ(tube->RingCount(), c.rings) << c.name;
        }
        if (c.rings == 0) {
            EXPECT_TRUE(mesh->IsEmpty()) << c.name;
        }
        if (c.rings != 0) {
            EXPECT_FALSE(mesh->IsEmpty()) << c.name;
        }
    }
}

TEST_F(SplineMeshTubeTest, RebuildsOnlyAfterTheSplineChanges) {
    ShapeFromStroke(*spline, {{0, 0}, {1, 0}});
    auto mesh = tube->GetMesh();
    auto built = mesh->Version();
    EXPECT_EQ(tube->GetMesh()->Version(), built) << "nothing changed: no rebuild";

    SplineNode far({3, 0, 0}, {3, 0, 0});
    far.up = {0, 0, 1};
    spline->AddNode(far);
    EXPECT_EQ(mesh->Version(), built) << "lazy: nothing happens until the mesh is asked for";
    EXPECT_EQ(tube->GetMesh(), mesh) << "the same mesh object is updated";
    EXPECT_GT(mesh->Version(), built);
    EXPECT_NEAR(mesh->Bounds().max.x, 3.0f, 1e-4f) << "the tube now reaches the added node";

    spline->Clear(); // silent, but the version moves on
    EXPECT_TRUE(tube->GetMesh()->IsEmpty());
    EXPECT_EQ(tube->RingCount(), 0);

    ShapeFromStroke(*spline, {{0, 0}, {0, 2}});
    built = tube->GetMesh()->Version();
    tube->Rebuild();
    EXPECT_GT(mesh->Version(), built) << "Rebuild forces";
}

TEST_F(SplineMeshTubeTest, FindsTheSplineAboveAndDrawsInItsSpace) {
    EXPECT_EQ(tube->spline.Get(), spline);
    spline->GetTransform().SetPosition({0, 5, 0});
    glm::vec4 origin = tube->LocalToWorldMatrix() * glm::vec4(0, 0, 0, 1);
    EXPECT_FLOAT_EQ(origin.y, 5.0f);
    EXPECT_TRUE(tube->GetMesh()->IsEmpty()) << "an empty spline has no tube";
}

} // namespace
