/*
 * Follows one touch at a time from press to release and turns it into handler calls on the objects
 * under it. The hook added by Install() lays out the canvases, then lets the scene's current
 * system run Process(), which reads the touches and passes them to Press(), Move() or Release().
 * Those three share `pointer`, the state that handlers receive, and isTracking, which is set from
 * a press to its release. Targets are found by a raycast, front to back, and then by a walk up the
 * parents to the nearest object with a listening handler.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// In the order they were enabled: Current() takes the first one of the current scene, so a later
// system gets the pointer only when the earlier one leaves the list.
thread_local std::vector<EventSystem*> enabledSystems;

// A component that is not a Behaviour has no enabled state of its own, so its object's active
// state decides.
bool IsListening(const Component& c) {
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->IsActiveAndEnabled();
    return c.GetGameObject().ActiveInHierarchy();
}

template <class H> bool HasHandler(const GameObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    for (auto& c : o.Components())
        if (dynamic_cast<H*>(c.get()) && IsListening(*c)) return true;
    return false;
}

/// The nearest object at or above `start` with a listening H.
template <class H> GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent())
        if (HasHandler<H>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

// One of the three drag interfaces is enough, so an object with only an OnEndDrag also ends the
// search for a drag target.
bool HandlesDrag(const GameObject& o) {
    return HasHandler<BeginDragHandler>(o) || HasHandler<DragHandler>(o) || HasHandler<EndDragHandler>(o);
}

GameObject* FindDragHandler(GameObject* start) {
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent())
        if (HandlesDrag(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

/// Calls `call` on every listening H of `target`; true when there was one.
template <class H, class F> bool Execute(GameObject* target, const char* hookName, F call) {
    if (!target || !target->ActiveInHierarchy()) return false;
    // Snapshot: a handler may add or remove components.
    std::vector<Component*> components;
    for (auto& c : target->Components()) components.push_back(c.get());
    bool handled = false;
    Ref<GameObject> alive(target);
    for (Component* c : components) {
        if (!alive) break;
        bool stillThere = false;
        // Compares addresses only: an earlier handler may have destroyed this component, so it
        // must not be dereferenced before it is found among the target's own.
        for (auto& own : target->Components()) stillThere = stillThere || own.get() == c;
        if (!stillThere) continue;
        auto* h = dynamic_cast<H*>(c);
        if (!h || !IsListening(*c)) continue;
        handled = true;
        Scene::Guarded(*c, hookName, [&] { call(*h); });
    }
    return handled;
}

void CollectTargets(const GameObject& o, bool isRoot, std::vector<Graphic*>& out) {
    // ActiveSelf is enough because the walk starts at active root canvases and an inactive object
    // cuts off everything below it.
    if (!o.ActiveSelf()) return;
    if (!isRoot)
        if (auto* nested = Canvas::Of(o); nested && !nested->Enabled()) return;
    // Every pointer move walks the canvases: the components are tested in place
    // rather than gathered into a list for each object.
    for (auto& c : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled() && g->raycastTarget) out.push_back(g);
    // Parents are listed before their children and earlier siblings before later ones; RaycastAll
    // reads the list backwards, so a child is hit before its parent.
    for (Transform* child : o.GetTransform().Children()) CollectTargets(child->GetGameObject(), false, out);
}

} // namespace

EventSystem* EventSystem::Current() {
    Scene* scene = Scene::CurrentOrNull();
    for (EventSystem* e : enabledSystems)
        if (e->GetGameObject().GetScene() == scene) return e;
    return nullptr;
}

EventSystem::~EventSystem() {
    enabledSystems.erase(std::remove(enabledSystems.begin(), enabledSystems.end(), this), enabledSystems.end());
}

void EventSystem::OnEnable() {
    // Current() is asked before this system joins the list, so it cannot find itself here.
    if (EventSystem* other = Current(); other && other->GetGameObject().GetScene() == GetGameObject().GetScene())
        Log::Warning("EventSystem: \"", GetGameObject().Name(), "\" is a second event system in the scene; \"",
                     other->GetGameObject().Name(), "\" keeps handling the pointer");
    enabledSystems.push_back(this);
}

void EventSystem::OnDisable() {
    enabledSystems.erase(std::remove(enabledSystems.begin(), enabledSystems.end(), this), enabledSystems.end());
    // A press in progress is dropped without OnPointerUp or OnEndDrag. A finger still held down is
    // then ignored, since only a touch that begins can start a press.
    pointer = PointerEventData{};
    isTracking = false;
}

int EventSystem::Install(Runtime& runtime) {
    return runtime.AddPhaseHook(FramePhase::Input, [] {
        thread_local bool hasWarned = false;
        if (InputSystem::LastUpdatedFrame() != Time::FrameCount() && !hasWarned) {
            hasWarned = true;
            Log::Warning("EventSystem: the input was not updated before the events of frame ", Time::FrameCount(),
                         "; call InputSystem::Install(runtime) before EventSystem::Install(runtime)");
        }
        // The layouts are updated even when the scene has no event system.
        Canvas::UpdateAllLayouts();
        if (EventSystem* system = Current()) system->Process();
    });
}

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    std::vector<GameObject*> hits;
    auto canvases = Canvas::RootCanvasesInDrawOrder();
    std::vector<Graphic*> targets;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Camera* camera = (*it)->EventCamera();
        targets.clear();
        CollectTargets((*it)->GetGameObject(), true, targets);
        for (auto g = targets.rbegin(); g != targets.rend(); ++g)
            if ((*g)->Raycast(screenPoint, camera)) hits.push_back(&(*g)->GetGameObject());
    }
    return hits;
}

GameObject* EventSystem::Raycast(glm::vec2 screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::Process() {
    const std::vector<Touch>& touches = Input::GetTouches();
    if (isTracking) {
        const Touch* t = nullptr;
        for (const Touch& x : touches)
            if (x.fingerId == pointer.pointerId) t = &x;
        if (!t || t->phase == TouchPhase::Began) {
            // The finger vanished without a lift (the input was reset), or it is a new
            // touch under the same id: the old press is canceled.
            Release(pointer.position, true);
            // A new touch under the same id goes on to the search below, so it can start its own
            // press in this same frame.
            if (!t) return;
        } else {
            if (t->phase == TouchPhase::Moved || t->phase == TouchPhase::Stationary) {
                if (t->position != pointer.position) Move(t->position);
            } else {
                Release(t->position, t->phase == TouchPhase::Canceled);
            }
            // While one finger is tracked, touches by others are passed over, and they cannot take
            // over later because their Began phase is gone.
            return;
        }
    }
    // Finger 0 wins when several touches begin in one frame, otherwise the first in the list: ids
    // 2, 0 give 0, and ids 2, 3 give 2.
    const Touch* began = nullptr;
    for (const Touch& x : touches) {
        if (x.phase != TouchPhase::Began) continue;
        if (x.fingerId == 0) {
            began = &x;
            break;
        }
        if (!began) began = &x;
    }
    if (began) Press(began->fingerId, began->position);
}

void EventSystem::Press(int fingerId, glm::vec2 position) {
    pointer = PointerEventData{};
    pointer.pointerId = fingerId;
    pointer.position = pointer.pressPosition = position;
    pointer.eligibleForClick = true;
    isTracking = true;
    GameObject* hit = Raycast(position);
    pointer.pointerCurrentRaycast = hit;
    pointer.pointerPressRaycast = hit;
    // A press that hits nothing is still tracked, so other fingers stay ignored until it is
    // released.
    if (!hit) return;

    GameObject* pressed = FindHandler<PointerDownHandler>(hit);
    GameObject* dragged = FindDragHandler(hit);
    // Set before the handlers run, so that they see who took the press.
    pointer.pointerPress = pressed ? pressed : FindHandler<PointerClickHandler>(hit);
    pointer.pointerDrag = dragged;
    // When only a click handler was found, `pressed` is null and this does nothing, but
    // pointerPress is set and the click can still follow.
    Execute<PointerDownHandler>(pressed, "OnPointerDown", [this](PointerDownHandler& h) { h.OnPointerDown(pointer); });
}

void EventSystem::Move(glm::vec2 position) {
    // Must come before the position is overwritten, as it is the step from the last one.
    pointer.delta = position - pointer.position;
    pointer.position = position;
    pointer.pointerCurrentRaycast = Raycast(position);
    GameObject* dragged = pointer.pointerDrag.Get();
    if (!dragged) return;
    // Measured from the press, so slow movement adds up. With a threshold of 10, going from (100,
    // 100) to (106, 108) is exactly 10 and starts nothing; (107, 108) starts the drag.
    if (!pointer.dragging &&
        glm::distance(position, pointer.pressPosition) > static_cast<float>(std::max(0, pixelDragThreshold))) {
        pointer.dragging = true;
        Execute<BeginDragHandler>(dragged, "OnBeginDrag", [this](BeginDragHandler& h) { h.OnBeginDrag(pointer); });
        GameObject* pressed = pointer.pointerPress.Get();
        // When another object takes the drag, the pressed one gets its OnPointerUp now and loses
        // the click, so dragging a list by a button in it does not click the button. An object
        // that handles both keeps its press and may still be clicked.
        if (pressed && pressed != dragged) {
            Execute<PointerUpHandler>(pressed, "OnPointerUp", [this](PointerUpHandler& h) { h.OnPointerUp(pointer); });
            pointer.eligibleForClick = false;
            pointer.pointerPress = nullptr;
        }
    }
    if (pointer.dragging && pointer.delta != glm::vec2(0.0f))
        Execute<DragHandler>(dragged, "OnDrag", [this](DragHandler& h) { h.OnDrag(pointer); });
}

void EventSystem::Release(glm::vec2 position, bool canceled) {
    // The last step is handled as a move first, so a jump in the release frame can still begin a
    // drag and rule out the click.
    if (position != pointer.position) Move(position);
    pointer.pointerCurrentRaycast = Raycast(position);
    GameObject* pressed = pointer.pointerPress.Get();
    Execute<PointerUpHandler>(pressed, "OnPointerUp", [this](PointerUpHandler& h) { h.OnPointerUp(pointer); });
    GameObject* clickTarget = FindHandler<PointerClickHandler>(pointer.pointerCurrentRaycast.Get());
    // The target is searched again from what is under the pointer now: a press on a button's text
    // and a release on its image both lead to the button. A canceled touch loses only the click;
    // OnPointerUp and OnEndDrag are still sent.
    if (!canceled && pressed && pressed == clickTarget && pointer.eligibleForClick)
        Execute<PointerClickHandler>(pressed, "OnPointerClick", [this](PointerClickHandler& h) { h.OnPointerClick(pointer); });
    pointer.eligibleForClick = false;
    if (pointer.dragging) {
        GameObject* dragged = pointer.pointerDrag.Get();
        Execute<EndDragHandler>(dragged, "OnEndDrag", [this](EndDragHandler& h) { h.OnEndDrag(pointer); });
    }
    // Cleared after the handlers have run, so that OnEndDrag still sees the drag and its objects.
    pointer.dragging = false;
    pointer.pointerPress = nullptr;
    pointer.pointerDrag = nullptr;
    isTracking = false;
}

void EventSystem::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("pixelDragThreshold", pixelDragThreshold);
}

} // namespace engine
