#include "engine/ui/Toggle.h"

#include "engine/object/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!interactable || !IsActiveAndEnabled()) return;
    SetIsOn(!isOn);
}

void Toggle::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("isOn", isOn);
    v("interactable", interactable);
    v("graphic", graphic);
    v("onValueChanged", onValueChanged);
}

} // namespace engine
