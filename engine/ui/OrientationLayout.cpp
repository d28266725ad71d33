#include "engine/ui/OrientationLayout.h"

#include <algorithm>
#include <vector>

#include "engine/object/FieldVisitor.h"
#include "engine/object/GameObject.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Screen.h"

namespace engine {

namespace {
thread_local std::vector<OrientationLayout*> liveLayouts; // every OrientationLayout alive on this thread
} // namespace

OrientationLayout::OrientationLayout() { liveLayouts.push_back(this); }

OrientationLayout::~OrientationLayout() {
    auto it = std::find(liveLayouts.begin(), liveLayouts.end(), this);
    if (it != liveLayouts.end()) liveLayouts.erase(it);
}

void OrientationLayout::FollowScreen() {
    if (liveLayouts.empty()) return;
    const bool isLandscape = Screen::Width() > Screen::Height();
    for (OrientationLayout* layout : liveLayouts) {
        if (!layout->IsActiveAndEnabled() || (layout->hasApplied && layout->isLandscapeApplied == isLandscape)) continue;
        RectTransform* rect = AsRectTransform(&layout->GetTransform());
        if (!rect) continue;
        if (!layout->hasApplied) layout->portraitPosition = rect->anchoredPosition;
        rect->anchoredPosition = isLandscape ? layout->landscapePosition : layout->portraitPosition;
        layout->hasApplied = true;
        layout->isLandscapeApplied = isLandscape;
    }
}

void OrientationLayout::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("landscapePosition", landscapePosition);
}

} // namespace engine
