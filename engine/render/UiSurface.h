#pragma once
// UiSurface: a root that UI graphics draw onto (the UI's Canvas). The render
// pipeline draws each registered surface as one layer of quads: overlays after
// every camera, in screen pixels; camera surfaces inside their camera's image,
// between its opaque and transparent meshes; world surfaces in every camera whose
// culling mask holds their layer.
//
// A surface joins the RenderRegistry while it is active and enabled. Surfaces are
// drawn by SortingOrder, ties in hierarchy order (the later one on top); only a
// surface that is its own root (IsRootSurface) is drawn, the graphics of nested
// ones belong to their root.
#include "engine/render/RenderRegistry.h"

namespace engine {

class Camera;

enum class UiPlacement { Overlay, Camera, World };

class UiSurface : public RenderRegistryMember<UiSurface> {
public:
    virtual UiPlacement Placement() const = 0;
    /// The camera of a Camera placement.
    virtual const Camera* PlacementCamera() const = 0;
    /// Higher draws later, on top.
    virtual int DrawOrder() const = 0;
    /// Whether no other surface lies above this one.
    virtual bool IsRootSurface() const = 0;
    /// Pixels per surface unit (text is rasterised at this size).
    virtual float PixelsPerUnit() const = 0;
    /// Places the surface and lays out its graphics; called before a frame is drawn.
    virtual void PrepareLayout() = 0;
};

} // namespace engine
