#pragma once
// Toggle: an on/off switch. A click (press and release over it, through a graphic
// on its object or below it) flips it and raises onValueChanged with the new state.
//
//   {"type": "Toggle", "isOn": true, "graphic": {"ref": "Check", "component": "Image"},
//    "onValueChanged": [{"target": {"ref": "", "component": "Settings"}, "method": "SetMusic"}]}
//
//   toggle->onValueChanged.AddListener([](bool on) { ... });
//   toggle->SetIsOn(false);               // raises the event if it changes
//   toggle->SetIsOnWithoutNotify(true);   // silent, for code that loads settings
//
// `graphic` (the check mark) is enabled exactly while the toggle is on. Nothing
// happens on clicks while the toggle is not interactable or not active and enabled.
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

class Toggle : public Behaviour, public PointerClickHandler {
public:
    Event<bool> onValueChanged;
    bool interactable = true;
    Ref<Graphic> graphic;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEventData& eventData) override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override { ShowState(); }

private:
    void ShowState();
    bool isOn = true;
};

} // namespace engine
