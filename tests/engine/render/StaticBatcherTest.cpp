// Static batching: which draws merge, when, and that the merged geometry is the
// members' geometry in world space with the faces they showed.
#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/StaticBatcher.h"

using namespace engine;

namespace {

std::shared_ptr<Mesh> Triangle() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetIndices({0, 1, 2});
    mesh->RecalculateNormals();
    return mesh;
}

glm::vec3 FaceNormal(const Mesh& m, size_t triangle) {
    const auto& v = m.Vertices();
    const auto& i = m.Indices();
    return glm::cross(v[i[triangle * 3 + 1]] - v[i[triangle * 3]], v[i[triangle * 3 + 2]] - v[i[triangle * 3]]);
}

class StaticBatcherTest : public ::testing::Test {
protected:
    /// One frame offering a and b; returns how many of the two were taken into batches.
    int Frame(const glm::mat4& modelA, const glm::mat4& modelB, bool transparent = false) {
        batcher.BeginFrame(++frame);
        int taken = batcher.Offer(&sourceA, mesh, modelA, &material, 0, nullptr, transparent) ? 1 : 0;
        taken += batcher.Offer(&sourceB, mesh, modelB, &material, 0, nullptr, transparent) ? 1 : 0;
        batcher.EndFrame();
        return taken;
    }

    StaticBatcher batcher;
    std::uint64_t frame = 0;
    int sourceA = 0, sourceB = 0;
    std::shared_ptr<Mesh> mesh = Triangle();
    Material material{"Lit/Color"};
    glm::mat4 left = glm::translate(glm::mat4(1.0f), {-5, 0, 0});
    glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {5, 0, 0}), {-2, 2, 2});
};

TEST_F(StaticBatcherTest, StillDrawsMergeAfterTheyHaveSettledIntoOneWorldSpaceMesh) {
    for (int i = 0; i < StaticBatcher::STABLE_FRAMES; ++i) EXPECT_EQ(Frame(left, mirrored), 0) << "frame " << i;
    EXPECT_EQ(Frame(left, mirrored), 2);
    const auto& batches = batcher.EndFrame();
    ASSERT_EQ(batches.size(), 1u);
    const Mesh& merged = *batches[0].mesh;
    EXPECT_EQ(batches[0].model, glm::mat4(1.0f));
    ASSERT_EQ(merged.VertexCount(), 6);
    ASSERT_EQ(merged.TriangleCount(), 2);
    for (int k = 0; k < 3; ++k) {
        glm::vec3 a(left * glm::vec4(mesh->Vertices()[k], 1.0f)), b(mirrored * glm::vec4(mesh->Vertices()[k], 1.0f));
        EXPECT_EQ(merged.Vertices()[k], a);
        EXPECT_EQ(merged.Vertices()[3 + k], b);
    }
    // Each triangle keeps the winding its own draw gives it on screen (a mirrored one flips, as it did).
    EXPECT_GT(FaceNormal(merged, 0).z, 0.0f);
    EXPECT_LT(FaceNormal(merged, 1).z, 0.0f);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(merged.Indices()[3 + k], 3 + mesh->Indices()[k]);
    EXPECT_EQ(batches[0].material, &material);
    // Each member's stretch of the index list and its world box, for culling members one by one.
    ASSERT_NE(batches[0].spans, nullptr);
    ASSERT_EQ(batches[0].spans->size(), 2u);
    const StaticBatcher::MemberSpan &a = (*batches[0].spans)[0], &b = (*batches[0].spans)[1];
    EXPECT_EQ(a.firstIndex, 0u);
    EXPECT_EQ(a.indexCount, 3u);
    EXPECT_EQ(b.firstIndex, 3u);
    EXPECT_EQ(b.indexCount, 3u);
    EXPECT_EQ(a.center, glm::vec3(-4.5f, 0.5f, 0.0f));
    EXPECT_EQ(a.extents, glm::vec3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(b.center, glm::vec3(4.0f, 1.0f, 0.0f)) << "the mirrored, scaled member spans x 3..5, y 0..2";
    EXPECT_EQ(b.extents, glm::vec3(1.0f, 1.0f, 0.0f));
}

TEST_F(StaticBatcherTest, SteadyScenesMergeOnceAndMovingOrTransparentDrawsStayAlone) {
    for (int i = 0; i <= StaticBatcher::STABLE_FRAMES; ++i) Frame(left, mirrored);
    long merges = batcher.Rebuilds();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Frame(left, mirrored), 2);
    EXPECT_EQ(batcher.Rebuilds(), merges) << "nothing changed: the merged mesh is reused";

    // B moves every frame: it leaves the batch, and A alone is drawn as it is.
    for (int i = 0; i < 3; ++i) {
        glm::mat4 moving = glm::translate(glm::mat4(1.0f), {static_cast<float>(i), 3, 0});
        EXPECT_EQ(Frame(left, moving), 1);
        ASSERT_EQ(batcher.EndFrame().size(), 1u);
        EXPECT_EQ(batcher.EndFrame()[0].model, left) << "a lone member keeps its own mesh and matrix";
    }
    // A changed mesh counts as a move too.
    mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    EXPECT_EQ(Frame(left, left), 0);

    StaticBatcher fresh;
    for (int i = 0; i <= StaticBatcher::STABLE_FRAMES + 2; ++i) {
        fresh.BeginFrame(static_cast<std::uint64_t>(i + 1));
        EXPECT_FALSE(fresh.Offer(&sourceA, mesh, left, &material, 0, nullptr, true)) << "transparent: sorted alone";
        fresh.EndFrame();
    }
}

} // namespace
