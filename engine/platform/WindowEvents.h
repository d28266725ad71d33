#pragma once
// WindowEvents: what a platform window reports, in plain terms, and how it reaches
// the game. The SDL window (sdl/) translates its events into WindowEvents; the
// mapper turns them into the input queue, screen size, pause and quit.
//
//   mapper.Handle({WindowEvent::Type::MouseDown, 10, 20}, runtime, InputQueue::Main());
//
// Rules: the mouse is the pointer (one finger); window coordinates have their
// origin at the top-left and become screen pixels from the lower-left (times
// `pixelsPerPoint` on high-DPI screens). Touches are fractions of the window,
// numbered from 1 (the smallest number no other held touch has); a move or lift
// of an unknown touch is ignored. The runtime is paused while the window has no
// focus or is minimised (a restored window that has not got focus back stays
// paused); a resize sets the Screen's size.
#include <map>

#include <glm/glm.hpp>

namespace engine {

class InputQueue;
class Runtime;

struct WindowEvent {
    enum class Type {
        MouseDown,
        MouseUp,
        MouseMove,
        FingerDown,
        FingerMove,
        FingerUp,
        Resized,
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        Quit
    };
    Type type = Type::MouseMove;
    float x = 0, y = 0;        ///< mouse: window points; fingers: 0..1 of the window
    int button = 0;            ///< 0 left, 1 right, 2 middle
    long long finger = 0;      ///< the platform's finger id
    int width = 0, height = 0; ///< Resized: drawable pixels
};

class WindowEventMapper {
public:
    /// Drawable pixels per window point, in x and y.
    glm::vec2 pixelsPerPoint{1.0f, 1.0f};

    void Handle(const WindowEvent& event, Runtime& runtime, InputQueue& input);
    /// Touches held now.
    int HeldTouches() const { return static_cast<int>(fingers.size()); }

private:
    std::map<long long, int> fingers;
    bool hasFocus = true;
    bool isMinimized = false;
};

} // namespace engine
