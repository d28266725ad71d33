#include "engine/input/InputState.h"

#include "engine/object/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Log.h"

namespace engine {

namespace {

bool IsFinite(glm::dvec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool IsTouchEvent(InputEventType t) {
    return t == InputEventType::TouchBegan || t == InputEventType::TouchMoved || t == InputEventType::TouchEnded ||
           t == InputEventType::TouchCanceled;
}

bool HasLifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

} // namespace

void InputState::Reset() { *this = InputState(); }

const std::vector<glm::dvec2>& InputState::TouchPath(int fingerId) const {
    thread_local const std::vector<glm::dvec2> none;
    for (const auto& f : fingers)
        if (f.touch.fingerId == fingerId) return f.path;
    return none;
}

bool InputState::GetButton(int b) const { return b >= 0 && b < MOUSE_BUTTONS && held[b]; }
bool InputState::GetButtonDown(int b) const { return b >= 0 && b < MOUSE_BUTTONS && down[b]; }
bool InputState::GetButtonUp(int b) const { return b >= 0 && b < MOUSE_BUTTONS && up[b]; }

InputState::Finger* InputState::FindFinger(int fingerId) {
    for (auto& f : fingers)
        if (f.touch.fingerId == fingerId) return &f;
    return nullptr;
}

int InputState::NextTapCount(glm::vec2 position, double now) {
    recentTaps.erase(
        std::remove_if(recentTaps.begin(), recentTaps.end(), [now](const Tap& t) { return now - t.time >= TAP_TIME; }),
        recentTaps.end());
    for (auto it = recentTaps.begin(); it != recentTaps.end(); ++it)
        if (glm::distance(it->position, position) < TAP_DISTANCE) {
            int count = it->count + 1;
            recentTaps.erase(it);
            return count;
        }
    return 1;
}

void InputState::BeginFrame(double now, const std::vector<InputEvent>& events) {
    // Fingers that lifted last frame are gone; the others start the frame still.
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(), [](const Finger& f) { return HasLifted(f.touch.phase); }),
                  fingers.end());
    for (auto& f : fingers) {
        f.touch.phase = TouchPhase::Stationary;
        f.frameStartPosition = f.touch.position;
        f.path.clear();
    }
    std::fill(std::begin(down), std::end(down), false);
    std::fill(std::begin(up), std::end(up), false);
    carriedFingers.clear();

    std::vector<InputEvent> pending;
    pending.swap(carried);
    for (InputEvent e : events) {
        if (!IsFinite(e.position)) {
            ++droppedCount;
            if (!hasWarnedNonFinite) {
                hasWarnedNonFinite = true;
                Log::Warning("Input: dropped an event with a non-finite position (later ones are dropped silently)");
            }
            continue;
        }
        // A pointer dragged out of the window keeps reporting positions past its
        // edges: the game sees the nearest point on the screen instead.
        e.position = glm::clamp(e.position, glm::dvec2(0.0), glm::dvec2(Screen::Width(), Screen::Height()));
        if (IsTouchEvent(e.type)) {
            pending.push_back(e);
            continue;
        }
        // Pointer events change the mouse at once; the simulated finger goes through
        // the touch rules in order with the other touch events.
        bool wasHeld = GetButton(MOUSE_LEFT);
        ApplyPointer(e);
        if (!isMouseTouchSimulation || e.button != MOUSE_LEFT) continue;
        if (e.type == InputEventType::PointerDown && !wasHeld)
            pending.push_back(InputEvent::TouchBegan(0, e.position));
        else if (e.type == InputEventType::PointerMove && wasHeld)
            pending.push_back(InputEvent::TouchMoved(0, e.position));
        else if (e.type == InputEventType::PointerUp && wasHeld)
            pending.push_back(InputEvent::TouchEnded(0, e.position));
    }

    for (const auto& e : pending) {
        if (carriedFingers.count(e.fingerId) || !ApplyTouch(e, now)) {
            carried.push_back(e);
            carriedFingers.insert(e.fingerId);
            continue;
        }
        // On a touch screen the pointer is the first finger: code that follows the
        // mouse position (drawing) works by touch as it does with the mouse.
        if (e.fingerId != 0 && !GetButton(MOUSE_LEFT)) {
            const Finger* primary = nullptr;
            for (const auto& f : fingers)
                if (f.touch.fingerId != 0) {
                    primary = &f;
                    break;
                }
            if (primary && primary->touch.fingerId == e.fingerId) mousePosition = e.position;
        }
    }

    touches.clear();
    for (auto& f : fingers) {
        Touch& t = f.touch;
        if (t.phase == TouchPhase::Began) {
            t.deltaPosition = glm::vec2(0.0f);
            t.deltaTime = 0.0f;
            f.lastChangeTime = now;
        } else {
            t.deltaPosition = t.position - f.frameStartPosition;
            if (t.phase == TouchPhase::Stationary && t.deltaPosition != glm::vec2(0.0f)) t.phase = TouchPhase::Moved;
            t.deltaTime = static_cast<float>(now - f.lastChangeTime);
            if (t.phase != TouchPhase::Stationary) f.lastChangeTime = now;
        }
        t.rawPosition = t.position;
        touches.push_back(t);
        if (t.phase == TouchPhase::Ended && now - f.beganTime < TAP_TIME &&
            glm::distance(t.position, f.beganPosition) < TAP_DISTANCE)
            recentTaps.push_back({now, t.position, t.tapCount});
    }
}

void InputState::ApplyPointer(const InputEvent& e) {
    mousePosition = e.position;
    if (e.type == InputEventType::PointerMove || e.button < 0 || e.button >= MOUSE_BUTTONS) return;
    int b = e.button;
    if (e.type == InputEventType::PointerDown && !held[b]) {
        held[b] = true;
        down[b] = true;
    } else if (e.type == InputEventType::PointerUp && held[b]) {
        held[b] = false;
        up[b] = true;
    }
}

bool InputState::ApplyTouch(const InputEvent& e, double now) {
    Finger* f = FindFinger(e.fingerId);
    // A finger that already began or lifted this frame shows that phase; anything
    // after it waits for the next frame.
    bool isPhaseTaken = f && (f->touch.phase == TouchPhase::Began || HasLifted(f->touch.phase));
    switch (e.type) {
    case InputEventType::TouchBegan:
        if (f) {
            if (isPhaseTaken) return false;
            f->touch.position = e.position; // a begin without the lift before it: a move
            f->path.push_back(e.position);
            return true;
        }
        if (static_cast<int>(fingers.size()) >= MAX_TOUCHES) {
            bool slotFreesNextFrame =
                std::any_of(fingers.begin(), fingers.end(), [](const Finger& x) { return HasLifted(x.touch.phase); });
            return !slotFreesNextFrame; // true: handled (ignored)
        }
        {
            Finger n;
            n.touch.fingerId = e.fingerId;
            n.touch.phase = TouchPhase::Began;
            n.touch.position = e.position;
            n.touch.tapCount = NextTapCount(e.position, now);
            n.beganTime = now;
            n.beganPosition = e.position;
            n.lastChangeTime = now;
            n.frameStartPosition = e.position;
            n.path.push_back(e.position);
            fingers.push_back(n);
        }
        return true;
    case InputEventType::TouchMoved:
        if (!f) return true; // not down: ignored
        if (isPhaseTaken) return false;
        f->touch.position = e.position;
        f->path.push_back(e.position);
        return true;
    case InputEventType::TouchEnded:
    case InputEventType::TouchCanceled:
        if (!f) return true;
        if (isPhaseTaken) return false;
        f->touch.position = e.position;
        f->path.push_back(e.position);
        f->touch.phase = e.type == InputEventType::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    default: return true;
    }
}

} // namespace engine
