#pragma once
// Button: a UI element that reports clicks.
//
// The event system calls Click() when the pointer is pressed and released over
// the button; code and bots may call it too. A click does nothing while the
// button is not interactable or not active and enabled.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/rx/Disposable.h"

namespace engine {

class Button : public Behaviour {
public:
    Event<> onClick;
    bool interactable = true;

    /// Invokes onClick (persistent calls from the template first, then listeners).
    void Click();

    void Reflect(FieldVisitor& visitor) override;
};

/// The button's click stream: `onClick` runs on every click until the handle is
/// disposed (or the button is destroyed).
rx::Disposable SubscribeClick(Button& button, std::function<void()> onClick);

} // namespace engine
