// The drawn body: shaping a stroke into spline nodes and capsules, the stall
// check against a wall, coins, and the determinism of a whole attempt.
#include <cstring>

#include "game/GameFixture.h"
#include "Scripts/course/CourseView.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/drawing/StrokeRelease.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "Scripts/body/ModelView.h"
#include "engine/data/Log.h"
#include "engine/math/FloatMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleChainCollider.h"
#include "engine/physics/Physics.h"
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
    body.ApplyPoints({{0, 0}, {0.5f, 0}, {1, 0}}, true); // scaled chord 1 < 2: clamped to the chord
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
    Frames(1); // nothing of the old chain may linger past a reshape either
    body.ApplyPoints({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {1, 0.5f}}, true);
    ASSERT_NE(body.GetChain(), nullptr);
    const auto& pieces = body.GetChain()->Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_FLOAT_EQ(body.GetChain()->Radius(), 0.1f);
    for (const auto& piece : pieces) EXPECT_FLOAT_EQ(piece.height, 1.1f) << "segment length 1 plus 0.05 past each node";
    EXPECT_EQ(pieces[1].center, glm::vec3(1, 0.5f, 0));
    // The world has them all: one compound child per piece.
    Frames(1);
    engine::RaycastHit hit;
    EXPECT_TRUE(engine::Physics::Raycast(*body.GetChain(), glm::vec3(body.GetTransform().Position()) + glm::vec3(1.5f, 1, 1),
                                         {0, 0, -1}, 5, hit))
        << "the last piece, from (1, 1) to (2, 1)";
    EXPECT_NEAR(hit.distance, 0.9f, 1e-3f);
}

/// The axis of each capsule of the body, in the capsule container's space: a capsule
/// is as long as its segment plus 0.05 past each end.
std::vector<std::pair<glm::vec3, glm::vec3>> CapsuleAxes(ModelView& body) {
    std::vector<std::pair<glm::vec3, glm::vec3>> axes;
    for (const auto& piece : body.GetChain()->Pieces()) {
        glm::vec3 half = piece.rotation * glm::vec3(0, 0, 1) * ((piece.height - 0.1f) * 0.5f);
        axes.emplace_back(piece.center - half, piece.center + half);
    }
    return axes;
}

float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    float t = glm::dot(ab, ab) > 0 ? glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

/// What the drawing surface hands the body for a stroke drawn through `points`
/// (drawing-plane units): simplified and smoothed as on release.
std::vector<glm::vec2> Released(const std::vector<glm::vec2>& points) { return StrokeRelease::Release(points); }

std::vector<glm::vec2> Named(const std::string& name) {
    std::vector<glm::vec2> points = *scenario::StrokeShapes::Get(name);
    for (glm::vec2& p : points) p = (p - glm::vec2(0.5f)) * 3.0f; // a drawing area 3 wide
    return points;
}

std::vector<glm::vec2> Circle(float radius, float turns, int samples) {
    std::vector<glm::vec2> points;
    for (int i = 0; i <= samples; ++i) {
        float a = 6.2831853f * turns * static_cast<float>(i) / static_cast<float>(samples);
        points.push_back({radius * engine::math::Cos(a), radius * engine::math::Sin(a) + 0.0005f * static_cast<float>(i)});
    }
    return points;
}

TEST_F(BodyTest, MergedCapsulesStayWithinTheToleranceOfTheSpline) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> stroke;
    };
    const Case cases[] = {
        {"circle", Named("circle")}, {"wave", Named("wave")},         {"zigzag", Named("zigzag")},
        {"U", Named("U")},           {"triangle", Named("triangle")}, {"coil of many loops", Circle(1.2f, 6.0f, 400)},
    };
    // The chain is checked at the nodes and the curves' middles; between those the
    // curve bends away from a piece by a little more (a curve is about 0.2 long).
    const float allowed = ModelView::CHAIN_TOLERANCE + 0.001f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelView& body = MakeBody();
        body.ApplyPoints(Released(c.stroke), true);
        const engine::spline::Spline& spline = *body.GetSpline();
        glm::mat4 toContainer = body.colliderContainer->WorldToLocalMatrix() * spline.GetTransform().LocalToWorldMatrix();
        auto axes = CapsuleAxes(body);
        ASSERT_FALSE(axes.empty());
        EXPECT_LT(axes.size(), static_cast<size_t>(spline.CurveCount())) << "consecutive capsules are merged";
        std::vector<glm::vec3> curve;
        for (const auto& bezier : spline.Curves())
            for (int k = 0; k < 32; ++k)
                curve.push_back(glm::vec3(toContainer * glm::vec4(bezier.Location(static_cast<float>(k) / 32.0f), 1.0f)));
        curve.push_back(glm::vec3(toContainer * glm::vec4(spline.Nodes().back().position, 1.0f)));
        float farthestFromChain = 0.0f, farthestFromSpline = 0.0f;
        for (const glm::vec3& p : curve) {
            float nearest = INFINITY;
            for (const auto& [a, b] : axes) nearest = std::min(nearest, DistanceToSegment(p, a, b));
            farthestFromChain = std::max(farthestFromChain, nearest);
        }
        for (const auto& [a, b] : axes)
            for (int k = 0; k <= 8; ++k) {
                glm::vec3 q = glm::mix(a, b, static_cast<float>(k) / 8.0f);
                float nearest = INFINITY;
                for (const glm::vec3& p : curve) nearest = std::min(nearest, glm::length(p - q));
                farthestFromSpline = std::max(farthestFromSpline, nearest);
            }
        EXPECT_LE(farthestFromChain, allowed) << "the spline strays from the capsules";
        EXPECT_LE(farthestFromSpline, allowed) << "a capsule strays from the spline";
        engine::DestroyImmediate(body.GetGameObject());
    }
}

TEST_F(BodyTest, StraightStrokeIsOneCapsuleAndATightCircleKeepsItsRound) {
    ModelView& body = MakeBody();
    std::vector<glm::vec2> line;
    for (int i = 0; i <= 60; ++i) line.push_back({-1.5f + 0.05f * static_cast<float>(i), 0.3f});
    body.ApplyPoints(Released(line), true);
    ASSERT_GT(body.GetSpline()->CurveCount(), 20);
    auto axes = CapsuleAxes(body);
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_NEAR(glm::length(axes[0].second - axes[0].first), 6.0f, 1e-3f) << "end to end, twice the stroke at the body's scale";

    // A circle of radius 0.3 at the body's scale: a chord c of it strays c^2 / 2.4
    // from the arc, so within the tolerance no piece is longer than 0.22 and the
    // chain still goes all the way round (1.9) in short pieces.
    body.ApplyPoints(Released(Circle(0.15f, 1.0f, 40)), true);
    axes = CapsuleAxes(body);
    EXPECT_GE(axes.size(), 9u);
    float round = 0.0f;
    for (const auto& [a, b] : axes) {
        EXPECT_LE(glm::length(b - a), 0.22f);
        round += glm::length(b - a);
    }
    EXPECT_GT(round, 1.8f);
}

TEST_F(BodyTest, BodyHeldAgainstAWallIsReportedStuckOnceAfterAboutFourSeconds) {
    Check::Game::GameCheck::PlayStage(1);
    GameView& view = *GameView::Instance();
    // A wall right in front of where the body drops.
    auto& wall = Scene().CreateGameObject("Wall");
    wall.GetTransform().SetPosition({0, 2, -2.2f}); // its face touches the body where it drops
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
    EXPECT_EQ(first, 13731350052215898954ull)
        << "expected hash of the canned attempt (update when the simulation changes on purpose)";
}

} // namespace
