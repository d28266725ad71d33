#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Screen.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
thread_local std::vector<CanvasScaler*> liveScalers; // every CanvasScaler alive on this thread
} // namespace

CanvasScaler::CanvasScaler() { liveScalers.push_back(this); }

CanvasScaler::~CanvasScaler() {
    auto it = std::find(liveScalers.begin(), liveScalers.end(), this);
    if (it != liveScalers.end()) liveScalers.erase(it);
}

CanvasScaler* CanvasScaler::Of(const GameObject& object) {
    CanvasScaler* found = nullptr;
    for (CanvasScaler* s : liveScalers) {
        if (s->GameObjectOrNull() != &object) continue;
        if (found) return object.GetComponent<CanvasScaler>(); // several: the component order decides
        found = s;
    }
    return found;
}

float CanvasScaler::ScaleFactorFor(glm::vec2 pixelSize) const {
    ScaleInputs inputs{uiScaleMode, referenceResolution, screenMatchMode, matchWidthOrHeight, scaleFactor, pixelSize};
    if (hasLastScale && inputs == lastInputs) return lastScale;
    float s = 1.0f;
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && pixelSize.x > 0 && pixelSize.y > 0) {
        float wr = pixelSize.x / referenceResolution.x;
        float hr = pixelSize.y / referenceResolution.y;
        switch (screenMatchMode) {
        case ScreenMatchMode::Expand: s = std::min(wr, hr); break;
        case ScreenMatchMode::Shrink: s = std::max(wr, hr); break;
        case ScreenMatchMode::ExpandTurned: {
            const bool isTurned = (pixelSize.x > pixelSize.y) != (referenceResolution.x > referenceResolution.y);
            const glm::vec2 reference = isTurned ? glm::vec2(referenceResolution.y, referenceResolution.x) : referenceResolution;
            s = std::min(pixelSize.x / reference.x, pixelSize.y / reference.y);
            break;
        }
        case ScreenMatchMode::ShortSide:
            s = std::min(pixelSize.x, pixelSize.y) / std::min(referenceResolution.x, referenceResolution.y);
            break;
        default: {
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            s = std::exp2(std::log2(wr) * (1.0f - m) + std::log2(hr) * m);
        }
        }
    }
    lastScale = std::isfinite(s) && s > 0 ? s : 1.0f;
    lastInputs = inputs;
    hasLastScale = true;
    return lastScale;
}

void CanvasScaler::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("uiScaleMode", uiScaleMode);
    v("referenceResolution", referenceResolution);
    v("screenMatchMode", screenMatchMode);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleFactor", scaleFactor);
}

} // namespace engine
