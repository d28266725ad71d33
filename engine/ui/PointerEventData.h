#pragma once
// PointerEventData: what the event system knows about the pointer when it calls a
// handler. Positions are screen pixels (origin lower-left, y up).
#include <glm/glm.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {

struct PointerEventData {
    glm::vec2 position{0.0f};              ///< now
    glm::vec2 pressPosition{0.0f};         ///< where the press began
    glm::vec2 delta{0.0f};                 ///< since the previous event of this pointer
    int pointerId = -1;                    ///< the touch's finger id (0: the mouse when it simulates a touch)
    bool dragging = false;                 ///< a drag has begun and not ended
    bool eligibleForClick = false;         ///< a release over pointerPress will click
    Ref<GameObject> pointerPress;          ///< the object that took the press (down or click handler)
    Ref<GameObject> pointerDrag;           ///< the object that takes the drag, if any
    Ref<GameObject> pointerPressRaycast;   ///< the graphic hit at the press
    Ref<GameObject> pointerCurrentRaycast; ///< the graphic under the pointer now
};

} // namespace engine
