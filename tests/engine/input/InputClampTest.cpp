#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/input/InputSystem.h"

TEST(InputClamp, PositionsOutsideTheWindowReachTheGameAtItsEdge) {
    engine::Runtime runtime;
    engine::InputSystem::Install(runtime);
    engine::Screen::SetSize(540, 960);
    engine::InputQueue::Main().Push(engine::InputEvent::PointerDown({100, 100}));
    runtime.RunFrame(1.0 / 60);
    engine::InputQueue::Main().Push(engine::InputEvent::PointerMove({-50, 2000}));
    runtime.RunFrame(1.0 / 60);
    EXPECT_EQ(engine::Input::MousePosition(), glm::vec3(0, 960, 0));
}
