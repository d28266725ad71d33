#pragma once
// InputEvent: one raw pointer or touch event, as the window (or a test or bot)
// pushes it onto the InputQueue.
//
//   InputQueue::Main().Push(InputEvent::PointerDown({270, 480}));
//   InputQueue::Main().Push(InputEvent::TouchMoved(3, {300, 500}));
//
// Positions are screen pixels, origin at the lower-left corner, y up. The window
// layer converts from its own top-left origin before pushing. They are kept in
// double as the platform reports them (a browser's CSS pixels times the device
// pixel ratio; a bot's exact finger path) until Touch rounds them to float: the
// drawing surface reads them unrounded (Input::GetTouchPath).
#include <glm/glm.hpp>

namespace engine {

enum class InputEventType { PointerDown, PointerMove, PointerUp, TouchBegan, TouchMoved, TouchEnded, TouchCanceled };

/// Mouse buttons.
enum MouseButton { MOUSE_LEFT = 0, MOUSE_RIGHT = 1, MOUSE_MIDDLE = 2 };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    int button = MOUSE_LEFT; ///< pointer events
    int fingerId = 0;        ///< touch events
    glm::dvec2 position{0.0};

    static InputEvent PointerDown(glm::dvec2 position, int button = MOUSE_LEFT) {
        return {InputEventType::PointerDown, button, 0, position};
    }
    static InputEvent PointerMove(glm::dvec2 position) { return {InputEventType::PointerMove, MOUSE_LEFT, 0, position}; }
    static InputEvent PointerUp(glm::dvec2 position, int button = MOUSE_LEFT) {
        return {InputEventType::PointerUp, button, 0, position};
    }
    static InputEvent TouchBegan(int fingerId, glm::dvec2 position) {
        return {InputEventType::TouchBegan, MOUSE_LEFT, fingerId, position};
    }
    static InputEvent TouchMoved(int fingerId, glm::dvec2 position) {
        return {InputEventType::TouchMoved, MOUSE_LEFT, fingerId, position};
    }
    static InputEvent TouchEnded(int fingerId, glm::dvec2 position) {
        return {InputEventType::TouchEnded, MOUSE_LEFT, fingerId, position};
    }
    static InputEvent TouchCanceled(int fingerId, glm::dvec2 position) {
        return {InputEventType::TouchCanceled, MOUSE_LEFT, fingerId, position};
    }
};

} // namespace engine
