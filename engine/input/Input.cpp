#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/input/InputSystem.h"

namespace engine {

glm::vec3 Input::MousePosition() { return glm::vec3(InputSystem::State().MousePosition(), 0.0f); }
bool Input::GetMouseButton(int button) { return InputSystem::State().GetButton(button); }
bool Input::GetMouseButtonDown(int button) { return InputSystem::State().GetButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return InputSystem::State().GetButtonUp(button); }

int Input::TouchCount() { return static_cast<int>(InputSystem::State().Touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = InputSystem::State().Touches();
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("Input::GetTouch(" + std::to_string(index) + "): there are " + std::to_string(touches.size()) +
                                " touches this frame; check TouchCount() first");
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::GetTouches() { return InputSystem::State().Touches(); }
const std::vector<glm::dvec2>& Input::GetTouchPath(int fingerId) { return InputSystem::State().TouchPath(fingerId); }

bool Input::IsMouseTouchSimulation() { return InputSystem::State().IsMouseTouchSimulation(); }
void Input::SetMouseTouchSimulation(bool value) { InputSystem::State().SetMouseTouchSimulation(value); }

void Input::ResetForTests() { InputSystem::ResetForTests(); }

} // namespace engine
