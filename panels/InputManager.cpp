#include "panels/InputManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Velkin {

namespace {
TouchInfo MakeInvalidTouch() {
    TouchInfo t;
    t.fingerId = -1;
    return t;
}

bool IsLift(engine::TouchPhase phase) { return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled; }
} // namespace

const TouchInfo InputManager::INVALID_TOUCH = MakeInvalidTouch();
const glm::vec3 InputManager::NO_HIT{-std::numeric_limits<float>::max()};

void InputManager::Init() {
    _touchCount = 0;
    _touches.assign(static_cast<size_t>(engine::Input::TouchCount()), TouchInfo{});
}

void InputManager::Update() { ProcessTouches(engine::Input::GetTouches()); }

void InputManager::ProcessTouches(const std::vector<engine::Touch>& touches) {
    _touchCount = static_cast<int>(touches.size());
    std::vector<TouchInfo> next(touches.size());
    for (size_t i = 0; i < touches.size(); ++i) {
        const engine::Touch& t = touches[i];
        TouchInfo& record = next[i];
        record = GetTouchByFinger(t.fingerId); // the previous frame's record
        glm::vec2 last = record.position;
        int id = t.fingerId;
        glm::vec2 pos = t.position;

        if (t.phase == engine::TouchPhase::Began) {
            record.isDragging = false;
            record.isHiding = false;
            if (OnFingerDown.HasSubscribers()) OnFingerDown.Invoke(id, pos);
        } else if (t.phase == engine::TouchPhase::Moved) {
            if (!record.isDragging) {
                record.isDragging = true;
                if (OnFingerDragBegin.HasSubscribers()) OnFingerDragBegin.Invoke(id, pos, last);
            } else if (OnFingerDragMove.HasSubscribers()) {
                OnFingerDragMove.Invoke(id, pos, t.deltaPosition);
            }
        } else if (t.phase == engine::TouchPhase::Stationary) {
            if (record.isDragging && OnFingerDragStand.HasSubscribers()) OnFingerDragStand.Invoke(id);
        } else if (IsLift(t.phase)) {
            if (!record.isDragging) {
                // Measured as 3D points at depth 0: the same distance in single precision.
                if (glm::distance(glm::vec3(last, 0.0f), glm::vec3(pos, 0.0f)) < DRAG_THRESHOLD) {
                    if (OnFingerTap.HasSubscribers()) OnFingerTap.Invoke(id, pos);
                } else {
                    // Lifted somewhere else without a moved frame: still a (short) drag.
                    if (OnFingerDragBegin.HasSubscribers()) OnFingerDragBegin.Invoke(id, pos, last);
                    if (OnFingerDragEnd.HasSubscribers()) OnFingerDragEnd.Invoke(id, pos);
                }
            } else if (OnFingerDragEnd.HasSubscribers()) {
                OnFingerDragEnd.Invoke(id, pos);
            }
            if (OnFingerUp.HasSubscribers()) OnFingerUp.Invoke(id, pos);
            record.isDragging = false;
            record.isHiding = false;
        }

        record.deltaPosition = t.deltaPosition;
        record.deltaTime = t.deltaTime;
        record.fingerId = t.fingerId;
        record.phase = t.phase;
        record.position = t.position;
        record.rawPosition = t.rawPosition;
        record.tapCount = t.tapCount;
    }
    _touches = std::move(next);
}

TouchInfo InputManager::GetTouchByFinger(int fingerId) const {
    for (const TouchInfo& t : _touches)
        if (t.fingerId == fingerId) return t;
    return INVALID_TOUCH;
}

TouchInfo InputManager::GetTouch(int index) const {
    if (index < 0 || index >= _touchCount || index >= static_cast<int>(_touches.size()))
        throw std::out_of_range("InputManager::GetTouch: index " + std::to_string(index) + " of " + std::to_string(_touchCount) +
                                " touches");
    return _touches[static_cast<size_t>(index)];
}

glm::vec2 InputManager::GetCursorPos(int fingerIndex, glm::vec2 defaultValue) const {
    TouchInfo t = GetTouchByFinger(fingerIndex);
    return t.fingerId == -1 ? defaultValue : t.position;
}

bool InputManager::CastRay(glm::vec2 inputPosition, const engine::Camera& cam, const engine::Collider& coll,
                           glm::vec3& point) const {
    if (!std::isfinite(inputPosition.x) || !std::isfinite(inputPosition.y)) return false;
    engine::Ray ray = cam.ScreenPointToRay(glm::vec3(inputPosition, 0.0f));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(coll, ray.origin, ray.direction, RAY_DISTANCE, hit)) return false;
    point = hit.point;
    return true;
}

glm::vec3 InputManager::GetRayCastPosition(glm::vec2 inputPosition, const engine::Camera& cam,
                                           const engine::Collider& coll) const {
    glm::vec3 point;
    return CastRay(inputPosition, cam, coll, point) ? point : NO_HIT;
}

bool InputManager::RayCastOnCollider(glm::vec2 inputPosition, const engine::Camera& cam, const engine::Collider& coll) const {
    glm::vec3 point;
    return CastRay(inputPosition, cam, coll, point);
}

} // namespace Velkin
