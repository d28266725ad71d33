#pragma once
// EventSystem: the scene's one dispatcher of pointer events to UI elements.
// A scene needs one (with its StandaloneInputModule) for buttons and drag areas
// to hear the pointer.
//
//   engine::InputSystem::Install(runtime);
//   engine::EventSystem::Install(runtime);   // after the input system
//
// Frame placement: the installed hook runs in the Input phase, right after the
// input system has computed the frame's touches and before Start, the fixed steps
// and Update. It lays out every canvas (Canvas::UpdateAllLayouts), then lets the
// current event system deliver this frame's events. So a drag that begins this
// frame has reached its handlers before any Update of the same frame.
//
// The pointer is one touch: finger 0 (the mouse, with touch simulation) if it
// begins, else the first touch that begins; it is followed until it lifts, other
// fingers are ignored meanwhile. For that pointer:
//   - press (Began): hit test, then pointer down to the nearest PointerDownHandler
//     at or above the topmost graphic hit; the object that takes the press is that
//     one, or else the nearest click handler;
//   - move: once it is more than pixelDragThreshold pixels from the press, begin drag
//     to the nearest drag handler at or above the pressed graphic (a pressed object
//     that is not the dragged one gets its pointer up then and no click), then drag
//     on every move;
//   - release (Ended): the last move first, then pointer up to the pressed object,
//     click when the nearest click handler under the pointer is the pressed object,
//     and end drag to the dragged object wherever the pointer is. Canceled: the same
//     without the click.
// Hit test: canvases from the top (Canvas::RootCanvasesInDrawOrder reversed), and in
// a canvas the graphic drawn last (latest in depth-first order) first. Only active,
// enabled graphics with raycastTarget count; inactive objects never get events.
// A press and a release pushed in the same frame arrive in two frames (see
// InputState), so every click goes through exactly once.
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Runtime;

class EventSystem : public Behaviour {
public:
    /// Pixels the pointer must move from the press before a drag begins.
    int pixelDragThreshold = 10;

    ~EventSystem() override;

    /// The enabled event system of the current scene, or null.
    static EventSystem* Current();
    /// Adds the Input-phase hook described above to `runtime`; returns its id.
    static int Install(Runtime& runtime);

    /// Delivers this frame's pointer events (the hook calls it once per frame).
    void Process();

    /// Every raycast target under the screen point, topmost first.
    static std::vector<GameObject*> RaycastAll(glm::vec2 screenPoint);
    /// The topmost raycast target under the screen point, or null.
    static GameObject* Raycast(glm::vec2 screenPoint);

    /// The tracked pointer (its last state once released).
    const PointerEventData& PointerData() const { return pointer; }
    bool IsPointerDown() const { return isTracking; }

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    /// Forgets the pointer without calling handlers (a press in progress gets no up or end drag).
    void OnDisable() override;

private:
    void Press(int fingerId, glm::vec2 position);
    void Move(glm::vec2 position);
    void Release(glm::vec2 position, bool canceled);

    PointerEventData pointer;
    bool isTracking = false;
};

/// Turns pointer and touch input into UI events for the event system on the same
/// object. The event system does the work; the module marks the object as the
/// input's entry point, as scenes built from templates expect.
class StandaloneInputModule : public Behaviour {};

} // namespace engine
