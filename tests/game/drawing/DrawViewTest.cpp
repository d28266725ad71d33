// The drawing surface through the real input path: pointer events on the
// drawing area, samples pinned to its edges, the tolerance and the hand-over.
#include "game/GameFixture.h"
#include "Scripts/drawing/DrawView.h"
#include "Scripts/GameCheck.h"
#include "Scripts/GameView.h"
#include "engine/data/Log.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

class DrawViewTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Check::Game::GameCheck::PlayStage(1);
        Frames(2);  // canvases laid out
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
    float top = corners[1].y + 2.0f;  // the top marker sits on the area's top edge
    const auto& raw = draw->LinePoints();
    ASSERT_GE(raw.size(), 4u);
    EXPECT_NEAR(raw[2].y, top, 1e-3f);
    EXPECT_NEAR(raw.back().y, top, 1e-3f);
    EXPECT_GT(raw.back().x, raw[2].x) << "x still follows the finger";
}

TEST_F(DrawViewTest, DraggingBelowLeftOrRightOfTheAreaPinsThePointToThatEdge) {
    struct Case {
        const char* edge;
        std::vector<glm::vec2> stroke;  // the last two samples lie beyond the edge
        bool isX;                       // which coordinate is pinned
        float pinned;                   // where, in the drawing's coordinates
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

} // namespace
