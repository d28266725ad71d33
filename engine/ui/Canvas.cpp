#include "engine/ui/Canvas.h"

#include <algorithm>
#include <functional>

#include "engine/object/GameObject.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Scene.h"
#include "engine/object/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/OrientationLayout.h"
#include "engine/ui/SafeArea.h"

namespace engine {

namespace {
/// Every Canvas alive on this thread, ordered by address as a UiSurface: the layout
/// and draw passes ask which of the render list's surfaces are canvases, and a
/// search of an unordered list made that quadratic in the number of canvases.
thread_local std::vector<Canvas*> liveCanvases;

bool SurfaceBefore(const Canvas* c, const UiSurface* surface) {
    return std::less<const UiSurface*>()(static_cast<const UiSurface*>(c), surface);
}
} // namespace

Canvas::Canvas() { liveCanvases.insert(std::lower_bound(liveCanvases.begin(), liveCanvases.end(), this, SurfaceBefore), this); }

Canvas::~Canvas() {
    auto it = std::lower_bound(liveCanvases.begin(), liveCanvases.end(), this, SurfaceBefore);
    if (it != liveCanvases.end() && *it == this) liveCanvases.erase(it);
}

bool Canvas::HasCanvas(const GameObject& object) {
    for (const Canvas* c : liveCanvases)
        if (c->GameObjectOrNull() == &object) return true;
    return false;
}

Canvas* Canvas::Of(const GameObject& object) { return HasCanvas(object) ? object.GetComponent<Canvas>() : nullptr; }

Canvas* Canvas::AsCanvas(UiSurface* surface) {
    auto it = std::lower_bound(liveCanvases.begin(), liveCanvases.end(), surface, SurfaceBefore);
    return it != liveCanvases.end() && static_cast<UiSurface*>(*it) == surface ? *it : nullptr;
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (HasCanvas(t->GetGameObject())) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (HasCanvas(t->GetGameObject()))
            if (auto* c = t->GetGameObject().GetComponent<Canvas>()) root = c; // the first, in component order
    return root;
}

RenderMode Canvas::EffectiveRenderMode() const {
    if (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera) return RenderMode::ScreenSpaceOverlay;
    return renderMode;
}

Camera* Canvas::EventCamera() const {
    switch (EffectiveRenderMode()) {
    case RenderMode::ScreenSpaceCamera: return worldCamera.Get();
    case RenderMode::WorldSpace: return worldCamera ? worldCamera.Get() : Camera::Main();
    default: return nullptr;
    }
}

glm::vec2 Canvas::PixelSize() const {
    if (EffectiveRenderMode() == RenderMode::ScreenSpaceCamera)
        return {static_cast<float>(worldCamera->PixelWidth()), static_cast<float>(worldCamera->PixelHeight())};
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = CanvasScaler::Of(GetGameObject());
    return scaler && scaler->Enabled() ? scaler->ScaleFactorFor(PixelSize()) : 1.0f;
}

RectTransform* Canvas::GetRectTransform() const { return AsRectTransform(&GetTransform()); }

void Canvas::UpdateLayout() {
    if (!IsRootCanvas()) {
        RootCanvas()->UpdateLayout();
        return;
    }
    RectTransform* root = GetRectTransform();
    if (!root) return;
    OrientationLayout::FollowScreen();
    RenderMode mode = EffectiveRenderMode();
    if (mode != RenderMode::WorldSpace) {
        float scale = ScaleFactor();
        glm::vec2 pixels = PixelSize();
        root->anchorMin = root->anchorMax = glm::vec2(0.0f);
        root->pivot = glm::vec2(0.5f);
        root->anchoredPosition = glm::vec2(0.0f);
        root->sizeDelta = pixels / scale;

        glm::vec3 position;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float worldScale = scale;
        if (mode == RenderMode::ScreenSpaceCamera) {
            const Camera& camera = *worldCamera;
            const Transform& ct = camera.GetTransform();
            position = ct.Position() + ct.Forward() * planeDistance;
            rotation = ct.Rotation();
            // World units per camera pixel on the canvas plane.
            glm::vec3 top = camera.ViewportToWorldPoint({0.5f, 1.0f, planeDistance});
            glm::vec3 bottom = camera.ViewportToWorldPoint({0.5f, 0.0f, planeDistance});
            worldScale = scale * glm::distance(top, bottom) / pixels.y;
        } else {
            position = glm::vec3(pixels * 0.5f, 0.0f);
        }
        if (root->Position() != position) root->SetPosition(position);
        if (root->Rotation() != rotation) root->SetRotation(rotation);
        glm::vec3 parentScale = root->Parent() ? root->Parent()->LossyScale() : glm::vec3(1.0f);
        glm::vec3 local{worldScale};
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0) local[i] /= parentScale[i];
        if (root->LocalScale() != local) root->SetLocalScale(local);
        // The device's insets are the screen's: a canvas drawn into a texture has none.
        if (pixels == glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())))
            SafeArea::FitChildrenOf(*root, pixels, scale);
    }
    Rect rootRect = root->GetRect();
    LayOutChildren(*root, &rootRect);
}

void Canvas::LayOutChildren(Transform& parent, const Rect* parentRect) {
    // Top-down, inactive elements included, as a depth-first walk would. Each
    // element's rectangle is handed to its children: asked for again, it would be
    // computed from the root down once per element.
    for (Transform* child : parent.Children()) {
        RectTransform* rect = AsRectTransform(child);
        if (!rect) {
            LayOutChildren(*child, nullptr);
            continue;
        }
        if (parentRect) rect->ApplyLayoutIn(*parentRect);
        Rect own = rect->RectIn(parentRect ? glm::vec2(parentRect->width, parentRect->height) : glm::vec2(0.0f));
        LayOutChildren(*child, &own);
    }
}

namespace {

/// Sibling indices from the root: comparing them orders objects as a depth-first walk would.
std::vector<int> HierarchyKey(const Transform& t) {
    std::vector<int> key;
    for (const Transform* p = &t; p; p = p->Parent()) key.insert(key.begin(), p->GetSiblingIndex());
    return key;
}
} // namespace

UiPlacement Canvas::Placement() const {
    switch (EffectiveRenderMode()) {
    case RenderMode::ScreenSpaceCamera: return UiPlacement::Camera;
    case RenderMode::WorldSpace: return UiPlacement::World;
    default: return UiPlacement::Overlay;
    }
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> canvases;
    CollectRootCanvasesInDrawOrder(canvases);
    return canvases;
}

void Canvas::CollectRootCanvasesInDrawOrder(std::vector<Canvas*>& canvases) {
    canvases.clear();
    Scene* scene = Scene::CurrentOrNull();
    if (!scene) return;
    for (UiSurface* surface : RenderRegistry::UiSurfaces()) {
        if (!surface) continue; // a removed surface's gap: most of the list between compactions
        Canvas* c = AsCanvas(surface);
        if (c && c->GetGameObject().GetScene() == scene && c->IsActiveAndEnabled() && c->IsRootCanvas()) canvases.push_back(c);
    }
    if (canvases.size() < 2) return;
    // Hierarchy order breaks ties of sorting order; its keys are made only for ties
    // (this runs twice a frame).
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return HierarchyKey(a->GetTransform()) < HierarchyKey(b->GetTransform());
    };
    // A stable insertion sort: a handful of canvases, and no buffer to allocate each frame.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && before(canvases[j], canvases[j - 1]); --j) std::swap(canvases[j], canvases[j - 1]);
}

void Canvas::UpdateAllLayouts() {
    // Runs every frame: the list's storage is kept from one frame to the next (taken
    // out while in use, so that a nested call only costs an allocation).
    thread_local std::vector<Canvas*> kept;
    std::vector<Canvas*> canvases = std::move(kept);
    CollectRootCanvasesInDrawOrder(canvases);
    for (Canvas* c : canvases) c->UpdateLayout();
    kept = std::move(canvases);
}

void Canvas::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("renderMode", renderMode);
    v("worldCamera", worldCamera);
    v("planeDistance", planeDistance);
    v("sortingOrder", sortingOrder);
}

} // namespace engine
