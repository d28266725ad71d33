#pragma once
// Touch: one finger's state during one frame, as Input reports it.
#include <glm/glm.hpp>

namespace engine {

/// The values are stable (0..4): records and tools store them as integers.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};      ///< screen pixels, origin lower-left, y up
    glm::vec2 rawPosition{0.0f};   ///< unfiltered position (no filtering is done: equals position)
    glm::vec2 deltaPosition{0.0f}; ///< pixels moved since the previous frame; zero when it began
    float deltaTime = 0.0f;        ///< seconds since the touch's previous change (its begin or last move)
    int tapCount = 1;              ///< 1, or more for quick taps at one spot (see InputState)
};

} // namespace engine
