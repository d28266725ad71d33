#pragma once
// InputState: the pointer and touch state of one frame, computed from that
// frame's raw events. InputSystem owns the running game's instance and Input
// reads it; this class is pure (no clock, no globals), so it can be driven alone.
//
// Frame semantics (BeginFrame):
//   - Mouse buttons: Down / Up flags last exactly one frame. Events apply in order,
//     so a press and a release in one frame set both Down and Up (and the button
//     ends the frame released). An up without a down is ignored.
//   - With mouse touch simulation on (the default), the left button is finger 0:
//     press = TouchBegan, move while held = TouchMoved, release = TouchEnded.
//     (A window that also reports real touches numbers its fingers from 1.)
//   - The mouse position follows the first real finger held (while the left button
//     is up), as on phones, where the pointer is the finger.
//   - Touches: Began the frame a finger goes down, Moved when its position changed,
//     Stationary otherwise, Ended / Canceled the frame it lifts; it is gone the
//     frame after. A frame reports one phase per finger, so events that would need a
//     second phase in the same frame (a move or lift right after the begin, a new
//     begin right after the lift) are carried to the next frame, in order: no press
//     or release is ever lost, and Began always shows the press position.
//   - An event with a non-finite position is dropped (one warning until Reset).
//   - At most MAX_TOUCHES fingers; further begins are ignored, as are moves and
//     lifts of a finger that is not down.
//   - Every position a finger took during the frame is kept, in order (TouchPath):
//     where it began, each move, where it lifted. A fast stroke keeps its shape
//     however few frames it spans.
//   - tapCount: a touch that begins within TAP_TIME seconds and TAP_DISTANCE pixels
//     of the end of a previous tap (a touch that was itself short and still) counts
//     one more than that tap; otherwise 1.
#include <set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class InputState {
public:
    static constexpr int MAX_TOUCHES = 10;
    static constexpr int MOUSE_BUTTONS = 3;
    static constexpr double TAP_TIME = 0.5;      ///< seconds
    static constexpr float TAP_DISTANCE = 25.0f; ///< pixels

    /// Starts a new frame at `now` (seconds, monotonic) and applies the events carried
    /// over from the previous frame, then `events`, in order.
    void BeginFrame(double now, const std::vector<InputEvent>& events);
    /// Forgets everything (buttons, touches, carried events); simulation back on.
    void Reset();

    glm::vec2 MousePosition() const { return mousePosition; }
    /// Held at the end of the frame. Buttons outside 0..MOUSE_BUTTONS-1 read false.
    bool GetButton(int button) const;
    bool GetButtonDown(int button) const;
    bool GetButtonUp(int button) const;

    /// This frame's touches, in the order the fingers went down.
    const std::vector<Touch>& Touches() const { return touches; }
    /// Every position finger `fingerId` took this frame, in order (its begin, each
    /// move, its lift); empty for a finger that did not change or is not down.
    const std::vector<glm::dvec2>& TouchPath(int fingerId) const;

    bool IsMouseTouchSimulation() const { return isMouseTouchSimulation; }
    void SetMouseTouchSimulation(bool value) { isMouseTouchSimulation = value; }

private:
    struct Finger {
        Touch touch;
        double beganTime = 0;
        glm::vec2 beganPosition{0.0f};
        double lastChangeTime = 0;
        glm::vec2 frameStartPosition{0.0f};
        std::vector<glm::dvec2> path; // this frame's positions, unrounded
    };
    struct Tap {
        double time;
        glm::vec2 position;
        int count;
    };

    void ApplyPointer(const InputEvent& e);
    /// Applies a touch event; false when it has to wait for the next frame.
    bool ApplyTouch(const InputEvent& e, double now);
    Finger* FindFinger(int fingerId);
    int NextTapCount(glm::vec2 position, double now);

    glm::vec2 mousePosition{0.0f};
    bool held[MOUSE_BUTTONS] = {};
    bool down[MOUSE_BUTTONS] = {};
    bool up[MOUSE_BUTTONS] = {};
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    std::vector<InputEvent> carried; // touch events only
    std::set<int> carriedFingers;    // fingers with an event carried this frame
    std::vector<Tap> recentTaps;
    bool isMouseTouchSimulation = true;
    bool hasWarnedNonFinite = false;
    int droppedCount = 0;
};

} // namespace engine
