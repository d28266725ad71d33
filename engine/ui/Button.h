#pragma once
// Button: a UI element that reports clicks.
//
// The event system calls Click() when the pointer is pressed and released over
// the button; code and bots may call it too. A click does nothing while the
// button is not interactable or not active and enabled. The pointer hits a
// button through a Graphic (an Image, a Text) on its object or below it; a button
// takes the press and the click of everything below it.
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Button : public Behaviour, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    Event<> onClick;
    bool interactable = true;

    /// Invokes onClick (persistent calls from the template first, then listeners).
    void Click();
    /// Held down by the pointer (for a pressed look).
    bool IsPressed() const { return isPressed; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnDisable() override { isPressed = false; }

private:
    bool isPressed = false;
};

/// The button's click stream: `onClick` runs on every click until the handle is
/// disposed (or the button is destroyed).
rx::Disposable SubscribeClick(Button& button, std::function<void()> onClick);

} // namespace engine
