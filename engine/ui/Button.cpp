/*
 * Turns the pointer's press, release and click into a pressed flag and the onClick event; clicks
 * from the pointer and from code pass the same test in Click().
 */
#include "engine/ui/Button.h"

#include "engine/object/GameObject.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) { isPressed = interactable; }
void Button::OnPointerUp(const PointerEventData&) { isPressed = false; }
void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("interactable", interactable);
    v("onClick", onClick);
}

rx::Disposable SubscribeClick(Button& button, std::function<void()> onClick) {
    // The handle may outlive the button: once the Ref reads null, disposing does nothing.
    Ref<Button> target(&button);
    int id = button.onClick.AddListener(std::move(onClick));
    return rx::MakeDisposable([target, id] {
        if (Button* b = target.Get()) b->onClick.RemoveListener(id);
    });
}

} // namespace engine
