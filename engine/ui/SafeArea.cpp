#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Screen.h"

namespace engine {

namespace {
thread_local std::vector<SafeArea*> liveSafeAreas; // every SafeArea alive on this thread
} // namespace

SafeArea::SafeArea() { liveSafeAreas.push_back(this); }

SafeArea::~SafeArea() {
    auto it = std::find(liveSafeAreas.begin(), liveSafeAreas.end(), this);
    if (it != liveSafeAreas.end()) liveSafeAreas.erase(it);
}

void SafeArea::FitChildrenOf(const RectTransform& root, glm::vec2 pixels, float pixelsPerUnit) {
    if (liveSafeAreas.empty()) return;
    const Rect safe = Screen::SafeArea();
    for (SafeArea* area : liveSafeAreas) {
        if (!area->IsActiveAndEnabled()) continue;
        RectTransform* rect = AsRectTransform(&area->GetTransform());
        if (!rect || rect->Parent() != &root) continue;
        const FitInputs inputs{safe, pixels, pixelsPerUnit};
        if (area->hasFit && inputs == area->lastFit) continue;
        Fit(*rect, safe, pixels, pixelsPerUnit);
        area->hasFit = true;
        area->lastFit = inputs;
    }
}

void SafeArea::Fit(RectTransform& rect, const Rect& safe, glm::vec2 pixels, float pixelsPerUnit) {
    const float unitsPerPixel = pixelsPerUnit > 0 ? 1.0f / pixelsPerUnit : 1.0f;
    // Stretched over the parent, then pulled in by each inset: the offsets of its lower
    // left and upper right corners from the parent's.
    const glm::vec2 offsetMin = glm::vec2(safe.x, safe.y) * unitsPerPixel;
    const glm::vec2 offsetMax = (glm::vec2(safe.x + safe.width, safe.y + safe.height) - pixels) * unitsPerPixel;
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.sizeDelta = offsetMax - offsetMin;
    rect.anchoredPosition = offsetMin + rect.sizeDelta * rect.pivot;
}

} // namespace engine
