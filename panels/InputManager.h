#pragma once
// InputManager: turns the engine's touches into per-finger records and finger
// events (down, up, tap, drag begin / move / stand / end).
//
//   auto& input = *GSystem::instance()->inputManager;
//   int id = input.OnFingerTap.Add([](int finger, glm::vec2 pos) { Pick(pos); });
//   input.OnFingerTap.Remove(id);
//   glm::vec2 p = input.GetCursorPos(0, glm::vec2(-1));     // finger 0, or the default
//   glm::vec3 hit = input.GetRayCastPosition(p, camera, groundCollider);
//
// Only touches are read (with the engine's mouse simulation on, the left button is
// finger 0). Every Update rebuilds the records from that frame's touches: a finger's
// record lives from the frame its touch is first reported to the frame its touch
// ends. Events carry the engine's finger id, are raised in touch order, and follow
// this table (`last` is the finger's position in the previous frame, (0, 0) for a
// finger not seen then; a lift closer than DRAG_THRESHOLD pixels to `last` is a tap):
//
//   began                          -> Down                              (not dragging)
//   moved,      not dragging       -> DragBegin(pos, last)              (dragging)
//   moved,      dragging           -> DragMove(pos, delta)
//   stationary, dragging           -> DragStand
//   ended/canceled, not dragging, near last -> Tap, Up
//   ended/canceled, not dragging, far       -> DragBegin(pos, last), DragEnd, Up
//   ended/canceled, dragging       -> DragEnd, Up
//
// Init() must run before the first Update (GSystemBase does it when it is created).
// A subscriber that changes the subscriptions during an event affects later events only.
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/input/Touch.h"
#include "panels/TouchInfo.h"

namespace engine {
class Camera;
class Collider;
} // namespace engine

namespace Velkin {

/// The subscribers of one event: handlers called together, in the order added.
template <class Handler> class CallbackList {
public:
    /// Returns an id for Remove.
    int Add(Handler handler) {
        handlers.emplace_back(nextId, std::move(handler));
        return nextId++;
    }
    void Remove(int id) {
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
            if (it->first == id) {
                handlers.erase(it);
                return;
            }
    }
    bool HasSubscribers() const { return !handlers.empty(); }

    /// Calls the handlers subscribed when the call began.
    template <class... Args> void Invoke(const Args&... args) const {
        auto snapshot = handlers;
        for (auto& entry : snapshot)
            if (entry.second) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int nextId = 1;
};

class InputManager : public engine::Behaviour {
public:
    // The callback types; `fingerIndex` is always the engine's finger id.
    using FingerDownEventHandler = std::function<void(int fingerIndex, glm::vec2 fingerPos)>;
    using FingerUpEventHandler = std::function<void(int fingerIndex, glm::vec2 fingerPos)>;
    using FingerDragBeginEventHandler = std::function<void(int fingerIndex, glm::vec2 fingerPos, glm::vec2 startPos)>;
    using FingerDragMoveEventHandler = std::function<void(int fingerIndex, glm::vec2 fingerPos, glm::vec2 delta)>;
    using FingerDragStandEventHandler = std::function<void(int fingerIndex)>;
    using FingerDragEndEventHandler = std::function<void(int fingerIndex, glm::vec2 fingerPos)>;
    using FingerTabEventHandler = std::function<void(int fingerIndex, glm::vec2 fingerPos)>;

    /// Screen pixels: a lift closer than this to the previous frame's position is a tap.
    static constexpr float DRAG_THRESHOLD = 0.001f;
    /// Every field zero or false, fingerId -1.
    static const TouchInfo INVALID_TOUCH;
    /// Maximum ray length of the ray operations, world units.
    static constexpr float RAY_DISTANCE = 1000.0f;
    /// What GetRayCastPosition returns on a miss: the lowest finite float three times.
    static const glm::vec3 NO_HIT;

    CallbackList<FingerDownEventHandler> OnFingerDown;
    CallbackList<FingerUpEventHandler> OnFingerUp;
    CallbackList<FingerDragBeginEventHandler> OnFingerDragBegin;
    CallbackList<FingerDragMoveEventHandler> OnFingerDragMove;
    CallbackList<FingerDragStandEventHandler> OnFingerDragStand;
    CallbackList<FingerDragEndEventHandler> OnFingerDragEnd;
    CallbackList<FingerTabEventHandler> OnFingerTap;

    /// Empty records, as many as the engine reports touches now.
    void Init();

    const std::vector<TouchInfo>& touches() const { return _touches; }
    int touchCount() const { return _touchCount; }

    /// The record of `fingerId` (a copy), or INVALID_TOUCH.
    TouchInfo GetTouchByFinger(int fingerId) const;
    /// `touches()[index]`; std::out_of_range unless 0 <= index < touchCount().
    TouchInfo GetTouch(int index) const;
    /// The finger's position, or `defaultValue` when it has no record.
    glm::vec2 GetCursorPos(int fingerIndex, glm::vec2 defaultValue) const;

    /// Where the ray from `cam` through the screen point hits `coll` within RAY_DISTANCE,
    /// else NO_HIT. A non-finite point misses.
    glm::vec3 GetRayCastPosition(glm::vec2 inputPosition, const engine::Camera& cam, const engine::Collider& coll) const;
    bool RayCastOnCollider(glm::vec2 inputPosition, const engine::Camera& cam, const engine::Collider& coll) const;

    /// One frame's step over `touches` (Update passes the engine's current touches).
    void ProcessTouches(const std::vector<engine::Touch>& touches);

protected:
    void Update() override;

private:
    bool CastRay(glm::vec2 inputPosition, const engine::Camera& cam, const engine::Collider& coll, glm::vec3& point) const;

    std::vector<TouchInfo> _touches;
    int _touchCount = 0;
};

} // namespace Velkin
