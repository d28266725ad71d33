#pragma once
// ButtonSoundSetter: plays a named local sound when its UI object is pressed, and
// again on release when the press lasted more than 0.3 s.
//
//   {"type": "ButtonSoundSetter", "key": "click"}   // beside a Button in a template
//
// Press times are read from the engine's real-time clock (the wall clock in a
// window, the frame clock in headless runs).
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace Tessel::Core::Sound {

class ButtonSoundSetter : public engine::Behaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    /// The local sound's name.
    std::string key;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    void Reflect(engine::FieldVisitor& visitor) override;

private:
    double downDateTime = 0; ///< real-time seconds of the last press
};

} // namespace Tessel::Core::Sound
