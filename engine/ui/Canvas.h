#pragma once
// Canvas: the root of a UI tree. Its object carries a RectTransform; every UI
// element below it is laid out in canvas units from its RectTransform.
//
//   {"name": "Canvas", "rectTransform": {},
//    "components": [{"type": "Canvas", "renderMode": 1, "worldCamera": {"ref": "UICamera", "component": "Camera"},
//                    "planeDistance": 10},
//                   {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}]}
//
// Render modes:
//   - ScreenSpaceOverlay: world space is screen space. The root is sized to the
//     canvas's pixels / ScaleFactor(), centred on the screen at z = 0 and scaled by
//     ScaleFactor(), so a world point's x, y are screen pixels (no camera needed).
//   - ScreenSpaceCamera: the same rectangle, placed planeDistance in front of
//     worldCamera, facing it, and scaled so that one canvas unit covers exactly
//     ScaleFactor() of the camera's pixels. Without a camera it behaves as an overlay.
//   - WorldSpace: the root stays where it is; only its children are laid out.
// UpdateLayout() places the root and lays out every RectTransform below it
// top-down. The event system runs it for every canvas at the start of the frame,
// before it delivers pointer events; call it yourself after changing a layout if
// you read positions in the same frame.
//
// A Canvas below another Canvas is nested: it belongs to the root canvas's layout
// and hit tests; disabling it hides its elements from hit tests.
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Ref.h"
#include "engine/render/UiSurface.h"

namespace engine {

class Camera;
class RectTransform;
struct Rect;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public UiSurface {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f; ///< world units in front of worldCamera (ScreenSpaceCamera)
    int sortingOrder = 0;         ///< higher draws later, on top

    /// The first Canvas of `object` (in component order), or null: for most objects
    /// answered from the list of live canvases, without a type search of its components.
    static Canvas* Of(const GameObject& object);

    /// No Canvas above it.
    bool IsRootCanvas() const;
    /// The outermost Canvas at or above this one.
    Canvas* RootCanvas();
    /// The mode the root canvas acts in: ScreenSpaceCamera without a live camera acts as an overlay.
    RenderMode EffectiveRenderMode() const;
    /// The camera that screen points go through: null for an overlay; worldCamera in
    /// camera mode; in world space, worldCamera or else Camera::Main().
    Camera* EventCamera() const;
    /// Pixels of what the canvas covers: its camera's target in camera mode, else the Screen.
    glm::vec2 PixelSize() const;
    /// Pixels per canvas unit: the enabled CanvasScaler on this object, else 1.
    float ScaleFactor() const;
    /// The RectTransform of this object, or null (then the canvas does nothing).
    RectTransform* GetRectTransform() const;

    /// Places the root (see above) and lays out the tree below it, top-down.
    void UpdateLayout();
    /// UpdateLayout on every active, enabled root canvas of the current scene.
    static void UpdateAllLayouts();
    /// The active, enabled root canvases of the current scene, back to front: by
    /// sortingOrder, ties in hierarchy order (the later one on top).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    /// The same into `canvases` (cleared first), which keeps its storage.
    static void CollectRootCanvasesInDrawOrder(std::vector<Canvas*>& canvases);

    // As a surface of the render pipeline (enabled canvases are on its list, so
    // the per-frame layout, event and drawing passes never search the scene).
    UiPlacement Placement() const override;
    const Camera* PlacementCamera() const override { return worldCamera.Get(); }
    int DrawOrder() const override { return sortingOrder; }
    bool IsRootSurface() const override { return IsRootCanvas(); }
    float PixelsPerUnit() const override { return ScaleFactor(); }
    void PrepareLayout() override { UpdateLayout(); }

    void Reflect(FieldVisitor& visitor) override;

private:
    /// `parentRect`: the parent's GetRect() when it is a RectTransform, else null.
    static void LayOutChildren(Transform& parent, const Rect* parentRect);
    /// Whether `object` has a Canvas, from the list of live canvases: the layout pass
    /// asks it of every ancestor each frame, and a search of the object's components
    /// by type costs far more than the few canvases there are.
    static bool HasCanvas(const GameObject& object);
    /// `surface` as a Canvas, or null (a binary search of the live canvases by address).
    static Canvas* AsCanvas(UiSurface* surface);
};

} // namespace engine
