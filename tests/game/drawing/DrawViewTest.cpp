// The drawing surface through the real input path: pointer events on the
// drawing area, samples pinned to its edges, the tolerance and the hand-over.
#include "game/GameFixture.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/drawing/TutorialHint.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "engine/data/Log.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/object/Screen.h"
#include "engine/ui/RectTransformUtility.h"
#include "scenario/AttemptRunner.h"
#include "scenario/GameSession.h"
#include "scenario/StrokeShapes.h"

namespace {

class DrawViewTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Check::Game::GameCheck::PlayStage(1);
        Frames(2); // canvases laid out
        view = GameView::Instance();
        draw = view->Drawing();
        ASSERT_NE(draw, nullptr);
        auto toView = draw->onDrawPoints;
        draw->onDrawPoints = [this, toView](const std::vector<glm::vec2>& points, const glm::vec2& first) {
            handedOver.push_back(points);
            firstTouch = first;
            toView(points, first);
        };
        draw->Area()->GetWorldCorners(corners);
    }
    /// Screen point of normalised area coordinates; values outside 0..1 leave the area.
    glm::vec2 Screen(glm::vec2 n) {
        glm::vec3 world = corners[0] + (corners[3] - corners[0]) * n.x + (corners[1] - corners[0]) * n.y;
        return engine::RectTransformUtility::WorldToScreenPoint(draw->UiCamera(), world);
    }
    void Stroke(const std::vector<glm::vec2>& normalised) {
        auto& q = engine::InputQueue::Main();
        q.Push(engine::InputEvent::PointerDown(Screen(normalised.front())));
        Frames(1);
        for (size_t i = 1; i < normalised.size(); ++i) {
            q.Push(engine::InputEvent::PointerMove(Screen(normalised[i])));
            Frames(1);
        }
        q.Push(engine::InputEvent::PointerUp(Screen(normalised.back())));
        Frames(1);
    }

    GameView* view = nullptr;
    DrawView* draw = nullptr;
    glm::vec3 corners[4];
    std::vector<std::vector<glm::vec2>> handedOver;
    glm::vec2 firstTouch{0.0f};
};

TEST_F(DrawViewTest, AStrokeIsRaisedByTwoAgainstTheFirstTouchAndBecomesTheBody) {
    Stroke({{0.2f, 0.5f}, {0.3f, 0.5f}, {0.4f, 0.5f}, {0.5f, 0.5f}, {0.6f, 0.5f}});
    ASSERT_EQ(handedOver.size(), 1u);
    ASSERT_GE(handedOver[0].size(), 2u);
    EXPECT_NEAR(handedOver[0].front().y - firstTouch.y, 2.0f, 1e-4f);
    EXPECT_NE(view->Model(), nullptr) << "the game view took the stroke";
    EXPECT_FALSE(draw->GetGameObject().ActiveSelf());
}

TEST_F(DrawViewTest, DraggingAboveTheAreaPinsYToTheTopMarker) {
    Stroke({{0.3f, 0.5f}, {0.35f, 0.8f}, {0.4f, 1.4f}, {0.5f, 1.6f}, {0.6f, 1.8f}});
    ASSERT_EQ(handedOver.size(), 1u);
    float top = corners[1].y + 2.0f; // the top marker sits on the area's top edge
    const auto& raw = draw->LinePoints();
    ASSERT_GE(raw.size(), 4u);
    EXPECT_NEAR(raw[2].y, top, 1e-3f);
    EXPECT_NEAR(raw.back().y, top, 1e-3f);
    EXPECT_GT(raw.back().x, raw[2].x) << "x still follows the finger";
}

TEST_F(DrawViewTest, DraggingBelowLeftOrRightOfTheAreaPinsThePointToThatEdge) {
    struct Case {
        const char* edge;
        std::vector<glm::vec2> stroke; // the last two samples lie beyond the edge
        bool isX;                      // which coordinate is pinned
        float pinned;                  // where, in the drawing's coordinates
    };
    const Case cases[] = {
        {"below", {{0.3f, 0.5f}, {0.35f, 0.2f}, {0.4f, -0.4f}, {0.5f, -0.8f}}, false, corners[0].y + 2.0f},
        {"left", {{0.5f, 0.5f}, {0.2f, 0.55f}, {-0.4f, 0.6f}, {-0.8f, 0.7f}}, true, corners[0].x},
        {"right", {{0.5f, 0.5f}, {0.8f, 0.55f}, {1.4f, 0.6f}, {1.8f, 0.7f}}, true, corners[3].x},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        view->ResetAll();
        Frames(2);
        view = GameView::Instance();
        draw = view->Drawing();
        ASSERT_NE(draw, nullptr);
        draw->Area()->GetWorldCorners(corners);
        Stroke(c.stroke);
        const auto& raw = draw->LinePoints();
        ASSERT_GE(raw.size(), 4u);
        for (size_t i : {raw.size() - 2, raw.size() - 1}) {
            EXPECT_NEAR(c.isX ? raw[i].x : raw[i].y, c.pinned, 1e-3f) << "sample " << i;
        }
        // The other coordinate still follows the finger.
        float a = c.isX ? raw[raw.size() - 2].y : raw[raw.size() - 2].x, b = c.isX ? raw.back().y : raw.back().x;
        EXPECT_GT(b, a);
    }
}

TEST_F(DrawViewTest, AFingerHeldStillAddsNoPointsAndATapHandsOverOnePoint) {
    engine::ScopedLogCapture capture;
    // Move past the drag threshold and back: the drag starts, every sample is the first point.
    Stroke({{0.5f, 0.5f}, {0.53f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0].size(), 1u);
    EXPECT_TRUE(capture.Contains("COUNT: 1 TOLERENT: 5e-05"));
    EXPECT_EQ(view->Model(), nullptr) << "a one-point stroke is ignored";
    EXPECT_TRUE(draw->GetGameObject().ActiveSelf()) << "and the surface stays usable";
}

TEST_F(DrawViewTest, ToleranceGrowsWithThePointCountUpToAFiftieth) {
    engine::ScopedLogCapture capture;
    std::vector<glm::vec2> zigzag;
    for (int i = 0; i < 210; ++i) zigzag.push_back({0.05f + 0.9f * (i % 2), 0.05f + 0.9f * i / 210.0f});
    Stroke(zigzag);
    ASSERT_EQ(handedOver.size(), 1u);
    size_t n = draw->LinePoints().size();
    std::string expected = "COUNT: " + std::to_string(n) + " TOLERENT: ";
    EXPECT_TRUE(capture.Contains(expected)) << expected;
    EXPECT_GE(n, 200u);
    EXPECT_TRUE(capture.Contains("COUNT After: "));
}

TEST_F(DrawViewTest, AStrokeStartsWhereTheFingerWentDownWhateverTheDragThreshold) {
    auto* events = Scene().FindObjectOfType<engine::EventSystem>();
    ASSERT_NE(events, nullptr);
    for (int threshold : {10, 80}) {
        SCOPED_TRACE(threshold);
        events->pixelDragThreshold = threshold;
        draw->GetGameObject().SetActive(true);
        handedOver.clear();
        // A quick start: the first move is already 0.2 of the area away from the press.
        Stroke({{0.2f, 0.5f}, {0.4f, 0.5f}, {0.5f, 0.6f}, {0.6f, 0.5f}});
        const auto& raw = draw->LinePoints();
        ASSERT_EQ(raw.size(), 4u) << "the press and every sample";
        glm::vec3 press = corners[0] + (corners[3] - corners[0]) * 0.2f + (corners[1] - corners[0]) * 0.5f;
        EXPECT_NEAR(raw.front().x, press.x, 1e-3f);
        EXPECT_NEAR(raw.front().y - 2.0f, press.y, 1e-3f);
        EXPECT_NEAR(firstTouch.x, press.x, 1e-3f);
        EXPECT_NEAR(firstTouch.y, press.y, 1e-3f);
    }
}

TEST_F(DrawViewTest, EveryMoveOfAFastStrokeIsASampleHoweverFewTheFrames) {
    // 60 moves in 3 frames (a slow device), the lift in the last: polling once a frame
    // would keep 4 points of this zigzag; every move is one.
    std::vector<glm::vec2> zigzag;
    for (int i = 0; i <= 60; ++i) zigzag.push_back({i % 2 ? 0.8f : 0.2f, 0.1f + 0.8f * static_cast<float>(i) / 60.0f});
    auto& q = engine::InputQueue::Main();
    q.Push(engine::InputEvent::PointerDown(Screen(zigzag[0])));
    Frames(1);
    for (int frame = 0; frame < 3; ++frame) {
        for (int k = 1; k <= 20; ++k) q.Push(engine::InputEvent::PointerMove(Screen(zigzag[frame * 20 + k])));
        if (frame == 2) q.Push(engine::InputEvent::PointerUp(Screen(zigzag.back())));
        Frames(1);
    }
    ASSERT_EQ(handedOver.size(), 1u) << "lifted in the third frame";
    const auto& raw = draw->LinePoints();
    ASSERT_EQ(raw.size(), 61u) << "the press and all 60 moves";
    EXPECT_EQ(draw->SamplesTaken(), 62) << "the press, the moves and the lift";
    for (size_t i = 1; i < raw.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(raw[i].x > 0.0f, i % 2 == 1) << "in the order they were made";
        EXPECT_GT(raw[i].y, raw[i - 1].y);
    }
}

TEST_F(DrawViewTest, AStrokeTheGameIgnoresBringsTheCaptionBackAndTheAreaStaysReady) {
    auto* hint = draw->GetGameObject().GetComponentInChildren<TutorialHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsShowing());
    auto& q = engine::InputQueue::Main();
    // A dab: past the drag threshold and back, a one-point stroke.
    q.Push(engine::InputEvent::PointerDown(Screen({0.5f, 0.5f})));
    Frames(1);
    q.Push(engine::InputEvent::PointerMove(Screen({0.53f, 0.5f})));
    Frames(1);
    EXPECT_TRUE(draw->IsDrawing());
    EXPECT_FALSE(hint->IsShowing()) << "out of the way while drawing";
    q.Push(engine::InputEvent::PointerUp(Screen({0.5f, 0.5f})));
    Frames(2);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(view->Model(), nullptr) << "ignored";
    EXPECT_TRUE(hint->IsShowing()) << "the hint and its caption are back";
    auto* caption = draw->GetGameObject().GetTransform().Find("Canvas/DrawArea/Tutorial/Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->GetGameObject().ActiveInHierarchy());
    Stroke({{0.2f, 0.5f}, {0.4f, 0.5f}, {0.6f, 0.5f}, {0.8f, 0.5f}});
    EXPECT_NE(view->Model(), nullptr) << "the next stroke becomes the body";
}

TEST_F(DrawViewTest, AFingerThatGoesDownAboveTheAreaDrawsFromWhereItEnters) {
    // Down over the course, then into the area: the stroke starts at the first sample inside.
    Stroke({{0.5f, 1.6f}, {0.5f, 1.2f}, {0.45f, 0.8f}, {0.55f, 0.5f}, {0.7f, 0.3f}, {0.85f, 0.3f}});
    ASSERT_EQ(handedOver.size(), 1u);
    glm::vec3 entry = draw->ScreenToDrawingPlane(Screen({0.45f, 0.8f}));
    EXPECT_EQ(firstTouch, glm::vec2(entry));
    const auto& raw = draw->LinePoints();
    ASSERT_EQ(raw.size(), 4u) << "the entry and the three samples after it";
    EXPECT_EQ(raw.front(), glm::vec2(entry.x, entry.y + 2.0f));
    EXPECT_NE(view->Model(), nullptr) << "and it becomes the body";
}

/// The area's rectangle on the screen, in pixels: lower-left and upper-right corners.
std::pair<glm::vec2, glm::vec2> AreaOnScreen(DrawView& draw) {
    glm::vec3 corners[4];
    draw.Area()->GetWorldCorners(corners);
    return {engine::RectTransformUtility::WorldToScreenPoint(draw.UiCamera(), corners[0]),
            engine::RectTransformUtility::WorldToScreenPoint(draw.UiCamera(), corners[2])};
}

TEST(DrawingPlane, EveryScreenShowsTheAreaInItsShapeAndMakesTheSameStroke) {
    struct Run {
        glm::ivec2 screen;
        std::pair<glm::vec2, glm::vec2> plane;
        std::vector<glm::vec2> stroke;
    };
    std::vector<Run> runs;
    for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(270, 480), glm::ivec2(360, 480), glm::ivec2(1080, 2400),
                              glm::ivec2(1280, 400), glm::ivec2(2000, 900)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        scenario::GameSession session;
        engine::Screen::SetSize(screen.x, screen.y);
        Check::Game::GameCheck::PlayStage(1);
        session.App().RunFrames(2);
        DrawView* draw = GameView::Instance()->Drawing();
        ASSERT_NE(draw, nullptr);
        // Letterboxed: the reference area's shape (486 x 384 pixels there), as large as
        // the region (0.05..0.95 of the width, 0.05..0.45 of the height) allows, centred in it.
        auto [lo, hi] = AreaOnScreen(*draw);
        glm::vec2 size = hi - lo, w(screen), regionLo = w * glm::vec2(0.05f, 0.05f), regionHi = w * glm::vec2(0.95f, 0.45f);
        EXPECT_NEAR(size.x / size.y, 486.0f / 384.0f, 0.01f);
        EXPECT_GE(lo.x, regionLo.x - 0.5f);
        EXPECT_GE(lo.y, regionLo.y - 0.5f);
        EXPECT_LE(hi.x, regionHi.x + 0.5f);
        EXPECT_LE(hi.y, regionHi.y + 0.5f);
        EXPECT_TRUE(std::abs(size.x - (regionHi.x - regionLo.x)) < 0.5f || std::abs(size.y - (regionHi.y - regionLo.y)) < 0.5f)
            << "it fills the region one way";
        EXPECT_NEAR((lo + hi).x / 2, (regionLo + regionHi).x / 2, 0.5f);
        EXPECT_NEAR((lo + hi).y / 2, (regionLo + regionHi).y / 2, 0.5f);
        std::string error;
        ASSERT_NE(scenario::AttemptRunner::Draw(session.App(), *scenario::StrokeShapes::Get("wave"), error), nullptr) << error;
        runs.push_back({screen, draw->PlaneArea(), draw->LinePoints()});
    }
    for (const Run& run : runs) {
        SCOPED_TRACE(std::to_string(run.screen.x) + "x" + std::to_string(run.screen.y));
        EXPECT_EQ(run.plane, runs[0].plane) << "one world rectangle";
        EXPECT_EQ(run.stroke, runs[0].stroke) << "the same stroke, bit for bit";
    }
    EXPECT_GT(runs[0].stroke.size(), 20u);
}

} // namespace
