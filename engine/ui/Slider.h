#pragma once
// Slider: a value between minValue and maxValue picked along a rectangle. A press
// on it, and every move of a drag that began on it, set the value from where the
// pointer is along the slide area; each change raises onValueChanged.
//
//   {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5, "direction": 0,
//    "fillRect": {"ref": "Fill Area/Fill", "component": "RectTransform"},
//    "handleRect": {"ref": "Handle Slide Area/Handle", "component": "RectTransform"}}
//
//   slider->onValueChanged.AddListener([](float v) { ... });
//   slider->SetValue(0.25f);              // clamped (and rounded with wholeNumbers)
//
// The slide area is the handle's parent rectangle, else the fill's parent, else the
// slider's own. The fill is stretched from the start edge to the value (its
// anchors), the handle's anchors sit at the value. Direction: 0 left to right, 1
// right to left, 2 bottom to top, 3 top to bottom. Not interactable, or not active
// and enabled: the pointer changes nothing.
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Behaviour, public PointerDownHandler, public DragHandler {
public:
    Event<float> onValueChanged;
    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

    void SetWholeNumbers(bool value);
    float Value() const { return value; }
    /// Clamped to the range (and rounded with whole numbers); raises the event if it changes.
    void SetValue(float value);
    /// The value as 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    float Clamp(float input) const;
    void Set(float input, bool notify);
    void FollowPointer(glm::vec2 screenPoint);
    void ShowValue();
    RectTransform* SlideArea() const;

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
};

} // namespace engine
