// The window's events as the game sees them: the mouse as the pointer with y from
// the lower-left, touches numbered from 1, resizes, pause and resume, quit; and
// the fallback when no window can be opened.
#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/data/Log.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Display.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/RenderSystem.h"

using namespace engine;
using T = WindowEvent::Type;

namespace {

class PauseLog : public Behaviour {
public:
    std::vector<bool> calls;

protected:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class WindowEventsTest : public ::testing::Test {
protected:
    std::vector<InputEvent> Send(std::initializer_list<WindowEvent> events) {
        for (const WindowEvent& e : events) mapper.Handle(e, runtime, queue);
        return queue.Drain();
    }
    Runtime runtime;
    InputQueue queue;
    WindowEventMapper mapper;
};

TEST_F(WindowEventsTest, TheMouseIsThePointerWithYFromTheBottom) {
    mapper.pixelsPerPoint = {2, 2}; // a high-DPI window of 270 x 480 points
    auto events = Send({{T::MouseDown, 10, 20}, {T::MouseMove, 100, 470}, {T::MouseUp, 100, 470, 1}});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[0].position, glm::dvec2(20, 960 - 40));
    EXPECT_EQ(events[1].position, glm::dvec2(200, 20));
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_EQ(events[2].button, 1);
}

TEST_F(WindowEventsTest, TouchesAreNumberedFromOneAndReuseFreedNumbers) {
    WindowEvent a{T::FingerDown, 0.5f, 0.25f}, b{T::FingerDown, 0.1f, 0.9f};
    a.finger = 9001;
    b.finger = 77;
    auto events = Send({a, b});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].fingerId, 1);
    EXPECT_EQ(events[0].position, glm::dvec2(270, 720));
    EXPECT_EQ(events[1].fingerId, 2);

    WindowEvent upA{T::FingerUp, 0.5f, 0.25f}, moveB{T::FingerMove, 0.2f, 0.5f}, c{T::FingerDown, 0, 0}, stray{T::FingerUp, 0, 0};
    upA.finger = 9001;
    moveB.finger = 77;
    c.finger = 5;
    stray.finger = 12345; // lifted without a down: ignored
    events = Send({upA, moveB, c, stray});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::TouchEnded);
    EXPECT_EQ(events[0].fingerId, 1);
    EXPECT_EQ(events[1].fingerId, 2);
    EXPECT_EQ(events[1].type, InputEventType::TouchMoved);
    EXPECT_EQ(events[2].fingerId, 1) << "the freed number comes back";
    EXPECT_EQ(mapper.HeldTouches(), 2);
}

TEST_F(WindowEventsTest, ResizesPausesAndQuit) {
    auto* log = runtime.GetScene().CreateGameObject("Listener").AddComponent<PauseLog>();
    WindowEvent resize{T::Resized};
    resize.width = 720;
    resize.height = 1280;
    Send({resize, {T::FocusLost}, {T::Minimized}, {T::Restored}, {T::FocusGained}});
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    EXPECT_EQ(log->calls, (std::vector<bool>{true, false})) << "once per change";
    EXPECT_FALSE(runtime.IsQuitRequested());
    Send({{T::Quit}});
    EXPECT_TRUE(runtime.IsQuitRequested());
}

TEST(DisplayTest, HeadlessRunsTheSameGameOnTheNullRenderer) {
    Runtime runtime;
    DisplaySettings settings;
    settings.headless = true;
    auto display = Display::Install(runtime, settings);
    EXPECT_TRUE(display->IsHeadless());
    EXPECT_TRUE(display->Rendering().IsHeadless());
    EXPECT_EQ(RenderSystem::Current(), &display->Rendering());
    runtime.RunFrame(display->NextFrameDelta());
    EXPECT_EQ(display->Rendering().FramesDrawn(), 1);
    EXPECT_DOUBLE_EQ(display->NextFrameDelta(), 1.0 / 60.0) << "headless frames run on the virtual clock";
}

} // namespace
