#pragma once
// The pointer event handlers: a component that implements one of these receives
// that event when the pointer hits a graphic on its object or below it (the
// nearest such object at or above the hit takes the event). A handler that is a
// Behaviour listens only while it is active and enabled.
//
//   class Knob : public Behaviour, public DragHandler {
//       void OnDrag(const PointerEventData& e) override { Turn(e.delta.x); }
//   };
#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

/// Called on the object that took the press, when the pointer is released (anywhere).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

/// Pressed and released over the same object.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

/// The pointer moved more than EventSystem::pixelDragThreshold since the press.
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

/// Every frame the dragging pointer moves (also the frame the drag begins).
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

/// The dragging pointer was released, wherever it is.
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine
