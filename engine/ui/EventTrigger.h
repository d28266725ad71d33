#pragma once
// EventTrigger: forwards every pointer event on its object (or below) to events
// that templates and code can bind.
//
//   {"type": "EventTrigger",
//    "beginDrag": [{"target": {"ref": "", "component": "DrawView"}, "method": "BeginDrag"}],
//    "endDrag":   [{"target": {"ref": "", "component": "DrawView"}, "method": "EndDrag"}]}
//
// A bound method takes the PointerEventData or nothing. The trigger takes all six
// events for its object, bound or not, as the nearest handler.
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class EventTrigger : public Behaviour,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
public:
    Event<const PointerEventData&> pointerDown;
    Event<const PointerEventData&> pointerUp;
    Event<const PointerEventData&> pointerClick;
    Event<const PointerEventData&> beginDrag;
    Event<const PointerEventData&> drag;
    Event<const PointerEventData&> endDrag;

    void OnPointerDown(const PointerEventData& e) override { pointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { pointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { pointerClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { beginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { drag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { endDrag.Invoke(e); }

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace engine
