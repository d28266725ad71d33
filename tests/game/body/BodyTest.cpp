// The drawn body: shaping a stroke into spline nodes and capsules, the stall
// check against a wall, coins, and the determinism of a whole attempt.
#include <cstring>

#include "game/GameFixture.h"
#include "Scripts/course/CourseView.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/body/ModelView.h"
#include "engine/data/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "scenario/AttemptRunner.h"
#include "scenario/GameSession.h"
#include "scenario/StrokeShapes.h"
#include "support/Fnv1a.h"

namespace {

class BodyTest : public GameFixture {
protected:
    ModelView& MakeBody() {
        ModelView* body = ModelView::Create(nullptr);
        EXPECT_NE(body, nullptr);
        body->SetContext([](engine::GameObject&) {}, [] {});
        return *body;
    }
};

TEST_F(BodyTest, TwoPointStrokeGivesAStraightTubeWithZeroEndTangents) {
    ModelView& body = MakeBody();
    body.ApplyPoints({{0, -1.5f}, {1, -0.5f}}, true);
    const auto& nodes = body.GetSpline()->Nodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].position, glm::vec3(0, -3, 0));
    EXPECT_EQ(nodes[1].position, glm::vec3(2, -1, 0));
    EXPECT_EQ(nodes[0].direction, nodes[0].position);
    EXPECT_EQ(nodes[1].direction, nodes[1].position);
    EXPECT_EQ(nodes[0].up, glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(body.ModelHeight(), 2.0f);
    EXPECT_EQ(body.GetSpline()->CurveCount(), 1);
}

TEST_F(BodyTest, InnerNodeTangentIsTheClampedChordAndATurnBackIsACorner) {
    ModelView& body = MakeBody();
    body.ApplyPoints({{0, 0}, {0.5f, 0}, {1, 0}}, true);  // scaled chord 1 < 2: clamped to the chord
    const auto& nodes = body.GetSpline()->Nodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_NEAR(nodes[1].direction.x, 1.0f + 1.0f / 3.0f, 1e-6f);
    body.ApplyPoints({{0, 0}, {1, 0}, {0, 0.0001f}}, true);
    EXPECT_NEAR(glm::length(body.GetSpline()->Nodes()[1].direction - body.GetSpline()->Nodes()[1].position), 0.0f, 1e-3f);
}

TEST_F(BodyTest, NotInvertedTurnsTheStrokeAndHeightSpansTheNodes) {
    ModelView& body = MakeBody();
    body.ApplyPoints({{1, 2}, {3, 2}}, false);
    EXPECT_EQ(body.GetSpline()->Nodes()[0].position, glm::vec3(-2, -4, 0));
    EXPECT_EQ(body.GetSpline()->Nodes()[1].position, glm::vec3(-6, -4, 0));
    body.ApplyPoints({{0, -3}, {0.5f, -1}, {1, -2}}, true);
    EXPECT_FLOAT_EQ(body.ModelHeight(), 4.0f);
}

TEST_F(BodyTest, EmptyStrokeLeavesTheSplineEmptyAndStillLogs) {
    ModelView& body = MakeBody();
    engine::ScopedLogCapture capture;
    body.ApplyPoints({}, true);
    EXPECT_EQ(body.GetSpline()->NodeCount(), 0);
    EXPECT_EQ(body.ModelHeight(), 0.0f);
    EXPECT_TRUE(capture.Contains("centerPoint: (0, 0)"));
    EXPECT_TRUE(capture.Contains("modelHeight: 0 MaxY: 0 MinY: 0"));
}

TEST_F(BodyTest, CapsuleChainFollowsEveryShaping) {
    ModelView& body = MakeBody();
    body.ApplyPoints({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}}, true);
    Frames(1);  // nothing of the old chain may linger past a reshape either
    body.ApplyPoints({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {1, 0.5f}}, true);
    auto capsules = body.colliderContainer->GetGameObject().GetComponentsInChildren<engine::CapsuleCollider>();
    ASSERT_EQ(capsules.size(), 3u);
    for (auto* c : capsules) {
        EXPECT_FLOAT_EQ(c->Radius(), 0.1f);
        EXPECT_FLOAT_EQ(c->Height(), 1.1f) << "segment length 1 plus 0.05 past each node";
        EXPECT_EQ(c->Direction(), 2);
    }
    EXPECT_EQ(capsules[1]->GetTransform().LocalPosition(), glm::vec3(1, 0.5f, 0));
}

TEST_F(BodyTest, BodyHeldAgainstAWallIsReportedStuckOnceAfterAboutFourSeconds) {
    Check::Game::GameCheck::PlayStage(1);
    GameView& view = *GameView::Instance();
    // A wall right in front of where the body drops.
    auto& wall = Scene().CreateGameObject("Wall");
    wall.GetTransform().SetPosition({0, 2, -2.2f});  // its face touches the body where it drops
    wall.AddComponent<engine::BoxCollider>()->SetSize({9, 8, 0.4f});
    Frames(1);
    view.Drawing()->onDrawPoints({{-0.5f, 0}, {0.5f, 0}}, {0, 0});
    ModelView& body = *view.Model();
    // Resting on the deck against the wall when the run starts (same frame, before any step).
    body.GetTransform().SetPosition({0, 0.11f, -2.5f});
    for (int i = 0; i < 60 * 8 && !view.isEndGame; ++i) Frames(1);
    ASSERT_TRUE(view.isEndGame);
    EXPECT_EQ(view.LastEndReason(), GameView::EndReason::Stuck);
    EXPECT_GE(view.RunSeconds(), 4.0);
    EXPECT_LE(view.RunSeconds(), 4.3);
    EXPECT_TRUE(body.isEndGame);
}

TEST_F(BodyTest, CoinsAreCountedOnceEachAndRemoved) {
    std::string error;
    auto result = scenario::AttemptRunner::Play(*app, *scenario::StrokeShapes::Get("line"), 1, error);
    ASSERT_TRUE(result) << error;
    EXPECT_GT(result->coins, 0);
    // Stage 1 is three pieces of two coins each: the collected ones are gone, each counted once.
    int remaining = 0;
    for (auto* c : Scene().FindObjectsOfType<engine::Collider>(true))
        if (c->CompareTag("Coin")) ++remaining;
    EXPECT_EQ(remaining + result->coins, 6);
}

/// FNV-1a over the bits of the body's final pose and the result.
uint64_t HashAttempt(const std::string& shape, int stage) {
    scenario::GameSession session;
    std::string error;
    auto result = scenario::AttemptRunner::Play(session.App(), *scenario::StrokeShapes::Get(shape), stage, error);
    EXPECT_TRUE(result) << error;
    testsupport::Fnv1a hash;
    ModelView* body = GameView::Instance()->Model();
    glm::vec3 p = body->GetTransform().Position();
    glm::quat q = body->GetTransform().Rotation();
    hash.Add(&p, sizeof p);
    hash.Add(&q, sizeof q);
    std::string line = result->Line();
    hash.Add(line.data(), line.size());
    return hash.Value();
}

TEST(Determinism, TheSameStrokeOnTheSameStagePlaysTheSameWay) {
    uint64_t first = HashAttempt("triangle", 9);
    uint64_t second = HashAttempt("triangle", 9);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, 11080670894396960811ull) << "expected hash of the canned attempt (update when the simulation changes on purpose)";
}

} // namespace
