#pragma once
// Input: what the pointer and the fingers do this frame.
//
//   if (Input::GetMouseButtonDown(0)) Begin(Input::MousePosition());
//   for (const Touch& t : Input::GetTouches()) if (t.phase == TouchPhase::Began) ...
//
// Positions are screen pixels, origin at the lower-left corner, y up (Screen).
// The values hold for the whole frame; InputSystem computes them at its start
// (see InputState for the exact per-frame rules). With mouse touch simulation on
// (the default) the left mouse button also appears as the touch with fingerId 0,
// so code that reads touches works with a mouse.
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    /// The pointer's last position; z is 0.
    static glm::vec3 MousePosition();
    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int TouchCount();
    /// Throws std::out_of_range unless 0 <= index < TouchCount().
    static Touch GetTouch(int index);
    static const std::vector<Touch>& GetTouches();
    /// Every position the finger took this frame, in order: where it began, each move
    /// the platform reported, where it lifted; in double, as reported (Touch rounds
    /// them to float). Empty when it did not change.
    static const std::vector<glm::dvec2>& GetTouchPath(int fingerId);

    static bool IsMouseTouchSimulation();
    static void SetMouseTouchSimulation(bool value);

    /// Clears the state and the queue (InputSystem::ResetForTests).
    static void ResetForTests();
};

} // namespace engine
