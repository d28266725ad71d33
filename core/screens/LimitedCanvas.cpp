#include "core/screens/LimitedCanvas.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Image.h"

namespace Tessel::Core {

void LimitedCanvas::Spread(engine::RectTransform& rect) {
    rect.anchoredPosition = glm::vec2(0.0f);
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.sizeDelta = glm::vec2(0.0f);
    rect.SetLocalScale(glm::vec3(1.0f));
}

void LimitedCanvas::Awake() {
    engine::Scene& scene = *GetGameObject().GetScene();
    canvasRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&GetTransform()));
    if (!canvasRect) engine::Log::Error(Describe(), ": the canvas has no rect transform");
    engine::GameObject& box = scene.CreateGameObject("Container", &GetTransform(), true);
    container = engine::Ref<engine::GameObject>(&box);
    auto* boxRect = dynamic_cast<engine::RectTransform*>(&box.GetTransform());
    containerRect = engine::Ref<engine::RectTransform>(boxRect);
    Spread(*boxRect);

    veilVRects = {engine::Ref<engine::RectTransform>(CreateVeil("topVeil", {0, 0}, {0, 1}, {1, 1}, {0.5f, 1})),
                  engine::Ref<engine::RectTransform>(CreateVeil("bottomVeil", {0, 0}, {0, 0}, {1, 0}, {0.5f, 0}))};
    veilHRects = {engine::Ref<engine::RectTransform>(CreateVeil("leftVeil", {0, 0}, {0, 0}, {0, 1}, {0, 1})),
                  engine::Ref<engine::RectTransform>(CreateVeil("rightVeil", {0, 0}, {1, 0}, {1, 1}, {1, 1}))};

    slots.clear();
    for (int i = 0; i < SLOT_COUNT; ++i) {
        engine::GameObject& slot = scene.CreateGameObject("slot-" + std::to_string(i), &box.GetTransform(), true);
        Spread(static_cast<engine::RectTransform&>(slot.GetTransform()));
        slots.emplace_back(&slot);
    }
}

engine::RectTransform* LimitedCanvas::CreateVeil(const std::string& veilName, glm::vec2 anchoredPosition, glm::vec2 ancorMin,
                                                 glm::vec2 anchorMax, glm::vec2 pivot) {
    engine::GameObject& veil = GetGameObject().GetScene()->CreateGameObject(veilName, &GetTransform(), true);
    auto& rect = static_cast<engine::RectTransform&>(veil.GetTransform());
    rect.anchorMin = ancorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = anchoredPosition;
    rect.SetLocalScale(glm::vec3(1.0f));
    auto* image = veil.AddComponent<engine::Image>();
    image->color = engine::Color::Black();
    return &rect;
}

void LimitedCanvas::ApplyLimits() {
    if (!canvasRect) return;
    const float w = canvasRect->sizeDelta.x, h = canvasRect->sizeDelta.y, r = maxAspectRatio;
    if (containerRect) containerRect->sizeDelta = {std::min(0.0f, h * r - w), std::min(0.0f, w * r - h)};
    for (auto& veil : veilVRects)
        if (veil) veil->sizeDelta = {0.0f, (h - w * r) * 0.5f};
    for (auto& veil : veilHRects)
        if (veil) veil->sizeDelta = {(w - h * r) * 0.5f, 0.0f};
}

void LimitedCanvas::Insert(engine::GameObject& go, int slot) {
    if (slots.empty()) return;
    slot = std::clamp(slot, 0, static_cast<int>(slots.size()) - 1);
    auto* rect = dynamic_cast<engine::RectTransform*>(&go.GetTransform());
    if (!rect) {
        engine::Log::Error(Describe(), ": Insert needs an object with a rect transform, not ", go.Describe());
        return;
    }
    if (!slots[static_cast<size_t>(slot)]) return;
    rect->SetParent(&slots[static_cast<size_t>(slot)]->GetTransform(), false);
    Spread(*rect);
}

void LimitedCanvas::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("maxAspectRatio", maxAspectRatio);
}

} // namespace Tessel::Core
