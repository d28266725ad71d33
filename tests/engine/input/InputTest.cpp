// Input frame semantics: one-frame button flags, touch phases and what is carried
// to the next frame, the mouse as finger 0, and the events that are refused.
#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/data/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

constexpr double FRAME = 0.1; // long frames keep the tap-time arithmetic readable

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { InputSystem::Install(runtime); }

    void Push(const InputEvent& e) { InputQueue::Main().Push(e); }
    void Frame() { runtime.RunFrame(FRAME); }

    const Touch* Finger(int id) {
        for (const Touch& t : Input::GetTouches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }

    Runtime runtime;
};

TEST_F(InputTest, ButtonFlagsLastExactlyOneFrame) {
    Push(InputEvent::PointerDown({10, 20}));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec3(10, 20, 0));

    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "down lasts one frame";
    EXPECT_TRUE(Input::GetMouseButton(0));

    Push(InputEvent::PointerMove({30, 40}));
    Push(InputEvent::PointerUp({35, 45}));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec3(35, 45, 0)) << "the last event's position";

    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "up lasts one frame";
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, PressAndReleaseInOneFrameGiveDownAndUpAndAFullTouch) {
    Push(InputEvent::PointerDown({100, 100}));
    Push(InputEvent::PointerMove({120, 100}));
    Push(InputEvent::PointerUp({130, 100}));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The simulated finger shows each phase in a frame of its own.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 100)) << "Began shows the press position";

    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended) << "the move and the lift of the same frame merge";
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, 100));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, 0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "the button's flags do not wait for the finger";

    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TouchPhasesDeltasAndCarriedEvents) {
    Push(InputEvent::TouchBegan(3, {50, 60}));
    Push(InputEvent::TouchMoved(3, {55, 60})); // right after the begin: next frame
    Frame();
    ASSERT_NE(Finger(3), nullptr);
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Began);
    EXPECT_EQ(Finger(3)->deltaPosition, glm::vec2(0));
    EXPECT_EQ(Finger(3)->deltaTime, 0.0f);
    EXPECT_EQ(Finger(3)->tapCount, 1);

    Frame();
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Moved);
    EXPECT_EQ(Finger(3)->position, glm::vec2(55, 60));
    EXPECT_EQ(Finger(3)->rawPosition, glm::vec2(55, 60));
    EXPECT_EQ(Finger(3)->deltaPosition, glm::vec2(5, 0));
    EXPECT_NEAR(Finger(3)->deltaTime, FRAME, 1e-6);

    Frame();
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Finger(3)->deltaPosition, glm::vec2(0));

    Push(InputEvent::TouchMoved(3, {55, 60})); // a move to where it already is
    Push(InputEvent::TouchBegan(4, {300, 300}));
    Frame();
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Stationary) << "no change of position, no Moved";
    EXPECT_EQ(Finger(4)->phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3) << "touches keep the order the fingers went down";

    Push(InputEvent::TouchMoved(3, {60, 70}));
    Push(InputEvent::TouchCanceled(4, {310, 300}));
    Frame();
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Moved);
    EXPECT_NEAR(Finger(3)->deltaTime, 3 * FRAME, 1e-6) << "seconds since the previous change";
    EXPECT_EQ(Finger(4)->phase, TouchPhase::Canceled);

    Push(InputEvent::TouchEnded(3, {60, 70}));
    Push(InputEvent::TouchBegan(3, {200, 200})); // a new touch right after the lift: next frame
    Frame();
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Ended);
    EXPECT_EQ(Finger(4), nullptr) << "gone the frame after it ended";

    Frame();
    ASSERT_NE(Finger(3), nullptr);
    EXPECT_EQ(Finger(3)->phase, TouchPhase::Began);
    EXPECT_EQ(Finger(3)->position, glm::vec2(200, 200));
}

TEST_F(InputTest, EveryPositionOfAFrameIsKeptInOrderUnrounded) {
    using Path = std::vector<glm::dvec2>;
    // A press with moves behind it: the moves wait for the next frame, where all of
    // them arrive (the last one in Touch, every one in the path), then the lift's frame.
    Push(InputEvent::PointerDown(glm::dvec2(10.25, 20)));
    Push(InputEvent::PointerMove(glm::dvec2(11, 20)));
    Push(InputEvent::PointerMove(glm::dvec2(12, 21)));
    Frame();
    EXPECT_EQ(Input::GetTouchPath(0), (Path{{10.25, 20}})) << "the press frame: the press";
    Push(InputEvent::PointerMove(glm::dvec2(13, 22)));
    Frame();
    EXPECT_EQ(Input::GetTouchPath(0), (Path{{11, 20}, {12, 21}, {13, 22}}));
    EXPECT_EQ(Finger(0)->position, glm::vec2(13, 22));
    Frame();
    EXPECT_TRUE(Input::GetTouchPath(0).empty()) << "a frame without moves";
    const double exact = 100.0 + 1e-9; // below a float's step there
    Push(InputEvent::PointerMove(glm::dvec2(exact, 30)));
    Push(InputEvent::PointerUp(glm::dvec2(exact, 31)));
    Frame();
    EXPECT_EQ(Input::GetTouchPath(0), (Path{{exact, 30}, {exact, 31}})) << "the moves, then the lift, unrounded";
    EXPECT_EQ(Finger(0)->phase, TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(Input::GetTouchPath(0).empty()) << "a finger that is not down";
}

TEST_F(InputTest, RefusedEvents) {
    ScopedLogCapture capture;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    Push(InputEvent::PointerUp({5, 5}));     // up without down
    Push(InputEvent::TouchEnded(7, {5, 5})); // unknown finger
    Push(InputEvent::TouchMoved(8, {5, 5}));
    Push(InputEvent::PointerDown({nan, 5}));
    Push(InputEvent::TouchBegan(2, {5, inf}));
    Push(InputEvent::PointerDown({-inf, 0}, MOUSE_RIGHT));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), glm::vec3(5, 5, 0)) << "only the finite events count";
    EXPECT_EQ(capture.Count(LogLevel::Warning, "non-finite"), 1) << "one warning for the three";
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

    // More than ten fingers: the eleventh is ignored, also once a slot is free.
    for (int id = 1; id <= 11; ++id) Push(InputEvent::TouchBegan(id, {id * 10.0f, 10}));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 10);
    EXPECT_EQ(Finger(11), nullptr);
    Push(InputEvent::TouchEnded(1, {10, 10}));
    Push(InputEvent::TouchMoved(11, {110, 50}));
    Frame();
    Frame();
    EXPECT_EQ(Input::TouchCount(), 9);
    EXPECT_EQ(Finger(11), nullptr);
    Push(InputEvent::TouchBegan(12, {0, 0}));
    Frame();
    EXPECT_NE(Finger(12), nullptr) << "a free slot takes a new finger";
}

TEST_F(InputTest, QuickTapsAtOneSpotCountUp) {
    auto tap = [&](glm::vec2 at) {
        Push(InputEvent::TouchBegan(1, at));
        Frame();
        int count = Finger(1)->tapCount;
        Push(InputEvent::TouchEnded(1, at));
        Frame();
        return count;
    };
    EXPECT_EQ(tap({100, 100}), 1);
    EXPECT_EQ(tap({110, 105}), 2) << "within 25 px and 0.5 s";
    EXPECT_EQ(tap({112, 100}), 3);
    EXPECT_EQ(tap({200, 100}), 1) << "too far";
    Frame();
    Frame();
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(tap({200, 100}), 1) << "too late";

    // A long press is no tap: the touch after it starts again at 1.
    Push(InputEvent::TouchBegan(1, {200, 100}));
    for (int i = 0; i < 6; ++i) Frame();
    Push(InputEvent::TouchEnded(1, {200, 100}));
    Frame();
    EXPECT_EQ(tap({200, 100}), 1);
}

TEST_F(InputTest, MouseTouchSimulationCanBeSwitchedOff) {
    EXPECT_TRUE(Input::IsMouseTouchSimulation());
    Input::SetMouseTouchSimulation(false);
    Push(InputEvent::PointerDown({10, 10}));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);

    Input::SetMouseTouchSimulation(true);
    Push(InputEvent::PointerDown({10, 10}, MOUSE_RIGHT));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0) << "only the left button is a finger";
}

} // namespace

namespace {

TEST_F(InputTest, TheMousePositionFollowsTheFirstFingerOnly) {
    Push(InputEvent::TouchBegan(1, {10, 20}));
    Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(10, 20, 0)) << "a touch screen's pointer is the finger";
    Push(InputEvent::TouchBegan(2, {300, 400}));
    Push(InputEvent::TouchMoved(1, {15, 25}));
    Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(15, 25, 0)) << "a second finger does not take the pointer";
    Push(InputEvent::TouchEnded(1, {16, 26}));
    Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(16, 26, 0)) << "the lift's position";
    Frame(); // finger 1 is gone: finger 2 is the first now
    Push(InputEvent::TouchMoved(2, {310, 410}));
    Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(310, 410, 0));

    Push(InputEvent::PointerDown({50, 60}));
    Push(InputEvent::TouchMoved(2, {320, 420}));
    Frame();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(50, 60, 0)) << "a held mouse button keeps the pointer";
}

} // namespace
