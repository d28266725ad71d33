#pragma once
// RenderRegistry: what the render pipeline draws, kept up to date by the drawn
// components themselves. Renderables, UI graphics, UI surfaces and cameras add
// themselves when they become active and enabled and remove themselves when they
// stop being so or are destroyed (see Renderable.h, UiRenderable.h, UiSurface.h,
// Camera.h): a frame never walks the scene to find them.
//
// The lists hold every scene's members in the order they joined; the pipeline
// keeps those of the current scene. Entries removed while a list is being walked
// read as null until the next Compact, so walk them by index and skip nulls.
#include <vector>

namespace engine {

class Camera;
class Renderable;
class UiRenderable;
class UiSurface;

class RenderRegistry {
public:
    static void Add(Renderable& renderable);
    static void Remove(Renderable& renderable);
    static void Add(UiRenderable& graphic);
    static void Remove(UiRenderable& graphic);
    static void Add(UiSurface& surface);
    static void Remove(UiSurface& surface);
    static void Add(Camera& camera);
    static void Remove(Camera& camera);

    static const std::vector<Renderable*>& Renderables();
    static const std::vector<UiRenderable*>& UiRenderables();
    static const std::vector<UiSurface*>& UiSurfaces();
    /// In joining order, gaps included; Camera::AllCameras sorts them.
    static const std::vector<Camera*>& Cameras();

    /// Closes the gaps that removals left (never while a list is being walked).
    static void Compact();
};

} // namespace engine
