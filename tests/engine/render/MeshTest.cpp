// Mesh data, the primitive shapes (outward normals, front-out winding) and MeshFilter.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderRegistration.h"
#include "engine/resources/Prefab.h"
#include "support/MeshVolume.h"

using namespace engine;

namespace {

constexpr float PI = 3.14159265f;

using testsupport::SignedVolume;

TEST(MeshPrimitivesTest, NormalsPointOutAndEveryFaceWindsFrontOut) {
    struct Case {
        std::string name;
        std::shared_ptr<Mesh> mesh;
        glm::vec3 size;
        bool closed;
        float volume;            // closed shapes: the volume of the faceted solid
        glm::vec3 flatNormal{0}; // open shapes: the one facing
    };
    const float cylinderSection = 0.5f * 24 * 0.25f * std::sin(2 * PI / 24);
    const Case cases[] = {
        {"Box", MeshPrimitives::Box({2, 3, 4}), {2, 3, 4}, true, 24.0f},
        {"Sphere", MeshPrimitives::Sphere(1.5f, 24), {3, 3, 3}, true, 4.0f / 3.0f * PI * 1.5f * 1.5f * 1.5f},
        {"Cylinder", MeshPrimitives::Cylinder(0.5f, 2.0f, 24), {1, 2, 1}, true, cylinderSection * 2.0f},
        {"Quad", MeshPrimitives::Quad(2, 1), {2, 1, 0}, false, 0, {0, 0, -1}},
        {"Plane", MeshPrimitives::Plane(4, 2, 3), {4, 0, 2}, false, 0, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Mesh& m = *c.mesh;
        ASSERT_EQ(m.Normals().size(), m.Vertices().size()) << c.name;
        ASSERT_EQ(m.Uvs().size(), m.Vertices().size()) << c.name;
        ASSERT_GT(m.TriangleCount(), 0) << c.name;
        for (auto i : m.Indices()) ASSERT_LT(i, m.Vertices().size()) << c.name;
        for (size_t i = 0; i < m.Vertices().size(); ++i) {
            EXPECT_NEAR(glm::length(m.Normals()[i]), 1.0f, 1e-5f) << c.name;
            if (c.closed) {
                EXPECT_GT(glm::dot(m.Normals()[i], m.Vertices()[i]), 0.0f) << c.name << ": outward normal";
            } else {
                EXPECT_EQ(m.Normals()[i], c.flatNormal) << c.name;
            }
        }
        for (size_t t = 0; t + 2 < m.Indices().size(); t += 3) {
            glm::vec3 a = m.Vertices()[m.Indices()[t]], b = m.Vertices()[m.Indices()[t + 1]],
                      d = m.Vertices()[m.Indices()[t + 2]];
            glm::vec3 face = glm::cross(b - a, d - a);
            ASSERT_GT(glm::length(face), 1e-8f) << c.name << ": no degenerate triangles";
            glm::vec3 n = m.Normals()[m.Indices()[t]] + m.Normals()[m.Indices()[t + 1]] + m.Normals()[m.Indices()[t + 2]];
            EXPECT_GT(glm::dot(face, n), 0.0f) << c.name << ": counter-clockwise seen from the normal's side";
            if (c.closed) {
                EXPECT_GT(glm::dot(face, a + b + d), 0.0f) << c.name << ": faces out of the solid";
            }
        }
        if (c.closed) {
            EXPECT_NEAR(SignedVolume(m), c.volume, 0.03f * c.volume) << c.name << ": closed and front-out";
        }
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.Bounds().Size()[k], c.size[k], 1e-5f) << c.name;
        EXPECT_NEAR(glm::length(m.Bounds().Center()), 0.0f, 1e-5f) << c.name << ": centred";
    }
}

TEST(MeshTest, RecalculatedNormalsFollowTheSurfaceAndEveryChangeCounts) {
    auto sphere = MeshPrimitives::Sphere(2.0f, 24);
    auto built = sphere->Normals();
    auto version = sphere->Version();
    sphere->RecalculateNormals();
    EXPECT_GT(sphere->Version(), version);
    std::vector<bool> used(built.size(), false);
    for (auto i : sphere->Indices()) used[i] = true;
    for (size_t i = 0; i < built.size(); ++i)
        if (used[i]) {
            EXPECT_GT(glm::dot(sphere->Normals()[i], built[i]), 0.97f) << "vertex " << i;
        }

    Mesh mesh;
    mesh.SetVertices({{1, 2, 3}, {-1, 0, 5}, {0, -4, 0}, {7, 7, 7}});
    EXPECT_EQ(mesh.Bounds().min, glm::vec3(-1, -4, 0));
    EXPECT_EQ(mesh.Bounds().max, glm::vec3(7, 7, 7));
    mesh.SetIndices({0, 1, 2});
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.Normals()[3], glm::vec3(0, 1, 0)) << "a vertex of no triangle";
    version = mesh.Version();
    mesh.Clear();
    EXPECT_TRUE(mesh.IsEmpty());
    EXPECT_EQ(mesh.Bounds().Size(), glm::vec3(0));
    EXPECT_GT(mesh.Version(), version);
}

class MeshFilterTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderComponents(); }
    Runtime runtime;
};

TEST_F(MeshFilterTest, PrimitiveSizeMapsToEachShape) {
    struct Case {
        const char* primitive;
        glm::vec3 primitiveSize, bounds;
    };
    const Case cases[] = {
        {"Box", {4, 0.5f, 10}, {4, 0.5f, 10}}, {"Sphere", {2, 9, 9}, {2, 2, 2}}, {"Cylinder", {1, 3, 9}, {1, 3, 1}},
        {"Quad", {2, 1, 9}, {2, 1, 0}},        {"Plane", {4, 9, 2}, {4, 0, 2}},
    };
    for (const Case& c : cases) {
        auto mesh = MeshFilter::MakePrimitive(c.primitive, c.primitiveSize);
        ASSERT_TRUE(mesh) << c.primitive;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(mesh->Bounds().Size()[k], c.bounds[k], 1e-5f) << c.primitive;
    }
}

TEST_F(MeshFilterTest, TemplateBuildsThePrimitiveInAwakeAndClonesShareIt) {
    std::string why;
    auto prefab = Prefab::FromText(
        R"({"name": "Floor", "components": [{"type": "MeshFilter", "primitive": "Box", "primitiveSize": [4, 0.5, 10]}]})",
        "Floor.json", why);
    ASSERT_TRUE(prefab) << why;
    GameObject& floor = prefab->Instantiate();
    auto* filter = floor.GetComponent<MeshFilter>();
    ASSERT_TRUE(filter->mesh);
    EXPECT_EQ(filter->mesh->Bounds().Size(), glm::vec3(4, 0.5f, 10));

    GameObject* copy = Instantiate(floor);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh, filter->mesh);

    ScopedLogCapture capture;
    auto* cone = runtime.GetScene().CreateGameObject("Cone").AddComponent<MeshFilter>();
    cone->primitive = "Cone";
    cone->BuildPrimitive();
    EXPECT_EQ(capture.Count(LogLevel::Error, "on 'Cone': unknown primitive \"Cone\""), 1);
    EXPECT_FALSE(cone->mesh);
}

} // namespace

namespace {

// A course is a hundred boxes of one size: one mesh, held only as long as a filter holds it.
TEST_F(MeshFilterTest, FiltersOfTheSamePrimitiveShareOneMeshWhileItLives) {
    auto make = [&](const char* primitive, glm::vec3 size) {
        auto* filter = runtime.GetScene().CreateGameObject("Piece").AddComponent<MeshFilter>();
        filter->primitive = primitive;
        filter->primitiveSize = size;
        filter->BuildPrimitive();
        return filter;
    };
    MeshFilter* a = make("Box", {1, 1, 1});
    MeshFilter* b = make("Box", {1, 1, 1});
    MeshFilter* wider = make("Box", {2, 1, 1});
    MeshFilter* sphere = make("Sphere", {1, 1, 1});
    ASSERT_TRUE(a->mesh);
    EXPECT_EQ(a->mesh, b->mesh);
    EXPECT_NE(a->mesh, wider->mesh);
    EXPECT_NE(a->mesh, sphere->mesh);
    EXPECT_NEAR(wider->mesh->Bounds().Size().x, 2.0f, 1e-5f);

    std::weak_ptr<Mesh> first = a->mesh;
    a->mesh.reset();
    b->mesh.reset();
    EXPECT_TRUE(first.expired()) << "the cache keeps no mesh alive";
    MeshFilter* again = make("Box", {1, 1, 1});
    ASSERT_TRUE(again->mesh);
    EXPECT_NEAR(again->mesh->Bounds().Size().x, 1.0f, 1e-5f);
}

} // namespace
