#pragma once
// TouchInfo: one finger's record for one frame, as InputManager keeps it. A value:
// every read hands out a copy.
#include <glm/glm.hpp>

#include "engine/input/Touch.h"

namespace Velkin {

struct TouchInfo {
    glm::vec2 deltaPosition{0.0f}; ///< screen pixels moved since the previous frame
    float deltaTime = 0.0f;        ///< seconds since the touch's previous change
    int fingerId = 0;              ///< the engine's finger id; -1 in the invalid record
    engine::TouchPhase phase = engine::TouchPhase::Began;
    glm::vec2 position{0.0f};    ///< screen pixels, origin lower-left
    glm::vec2 rawPosition{0.0f}; ///< unfiltered screen pixels
    int tapCount = 0;
    bool isDragging = false; ///< the finger has moved since it went down
    bool isHiding = false;   ///< cleared when a touch begins or ends; nothing sets it
};

} // namespace Velkin
