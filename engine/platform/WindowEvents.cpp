#include "engine/platform/WindowEvents.h"

#include <algorithm>

#include "engine/object/Runtime.h"
#include "engine/object/Screen.h"
#include "engine/input/InputQueue.h"

namespace engine {

void WindowEventMapper::Handle(const WindowEvent& e, Runtime& runtime, InputQueue& input) {
    using T = WindowEvent::Type;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const glm::vec2 mouse{e.x * pixelsPerPoint.x, h - e.y * pixelsPerPoint.y};
    const glm::vec2 touch{e.x * w, (1.0f - e.y) * h};
    switch (e.type) {
    case T::MouseDown: input.Push(InputEvent::PointerDown(mouse, e.button)); break;
    case T::MouseUp: input.Push(InputEvent::PointerUp(mouse, e.button)); break;
    case T::MouseMove: input.Push(InputEvent::PointerMove(mouse)); break;
    case T::FingerDown: {
        if (fingers.count(e.finger)) break; // a repeated down: keep the first
        int id = 1;
        while (std::any_of(fingers.begin(), fingers.end(), [id](const auto& held) { return held.second == id; })) ++id;
        fingers[e.finger] = id;
        input.Push(InputEvent::TouchBegan(id, touch));
        break;
    }
    case T::FingerMove: {
        auto it = fingers.find(e.finger);
        if (it != fingers.end()) input.Push(InputEvent::TouchMoved(it->second, touch));
        break;
    }
    case T::FingerUp: {
        auto it = fingers.find(e.finger);
        if (it == fingers.end()) break;
        input.Push(InputEvent::TouchEnded(it->second, touch));
        fingers.erase(it);
        break;
    }
    case T::Resized: Screen::SetSize(e.width, e.height); break;
    case T::FocusLost: hasFocus = false; break;
    case T::FocusGained: hasFocus = true; break;
    case T::Minimized: isMinimized = true; break;
    case T::Restored: isMinimized = false; break;
    case T::Quit: runtime.RequestQuit(); break;
    }
    if (e.type == T::FocusLost || e.type == T::FocusGained || e.type == T::Minimized || e.type == T::Restored)
        runtime.SetApplicationPaused(!hasFocus || isMinimized);
}

} // namespace engine
