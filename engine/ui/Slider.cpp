#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
bool IsVertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool IsReversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
} // namespace

void Slider::Awake() {
    value = Clamp(value);
    ShowValue();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
}

float Slider::Clamp(float input) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = std::clamp(input, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float input) { Set(input, true); }

void Slider::Set(float input, bool notify) {
    float clamped = Clamp(input);
    bool changed = clamped != value;
    value = clamped;
    ShowValue();
    if (changed && notify) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

RectTransform* Slider::SlideArea() const {
    for (const Ref<RectTransform>& part : {handleRect, fillRect})
        if (RectTransform* r = part.Get())
            if (auto* parent = dynamic_cast<RectTransform*>(r->Parent())) return parent;
    return dynamic_cast<RectTransform*>(&GetTransform());
}

void Slider::FollowPointer(glm::vec2 screenPoint) {
    RectTransform* area = SlideArea();
    if (!area) return;
    // Screen points go through the camera of the root canvas, as the event system hit them.
    Canvas* canvas = GetComponentInParent<Canvas>();
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint,
                                                                  canvas ? canvas->RootCanvas()->EventCamera() : nullptr, local))
        return;
    Rect r = area->GetRect();
    int axis = IsVertical(direction) ? 1 : 0;
    float start = axis ? r.y : r.x, length = axis ? r.height : r.width;
    if (length <= 0) return;
    float t = std::clamp((local[axis] - start) / length, 0.0f, 1.0f);
    SetNormalizedValue(IsReversed(direction) ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!interactable || !IsActiveAndEnabled()) return;
    FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!interactable || !IsActiveAndEnabled()) return;
    FollowPointer(e.position);
}

void Slider::ShowValue() {
    int axis = IsVertical(direction) ? 1 : 0;
    float n = NormalizedValue();
    bool reversed = IsReversed(direction);
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed)
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("interactable", interactable);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("value", value);
    v("onValueChanged", onValueChanged);
}

} // namespace engine
