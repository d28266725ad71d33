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

#include "engine/object/Behaviour.h"

namespace engine {

class Camera;
class Renderable;
class UiRenderable;
class UiSurface;
template <class T> class RenderRegistryMember;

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

    /// A member's place in its list. It leaves the list when it is destroyed, with
    /// the member (whose type it no longer needs by then, so no cast of a part-
    /// destroyed object is made).
    class Slot {
    public:
        Slot() = default;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot() {
            if (leave) leave(index);
        }

    private:
        friend class RenderRegistry;
        int index = -1;
        /// Empties slot `index` of the list the member joined (set on the first join).
        void (*leave)(int& index) = nullptr;
    };

private:
    template <class T> static void Join(T& member);
};

/// The base of the drawn components (T: Renderable, UiRenderable, UiSurface): in
/// the registry's list of T while active and enabled, out of it once destroyed.
template <class T> class RenderRegistryMember : public Behaviour {
protected:
    // Registration follows the behaviour's activity; subclasses keep these.
    void OnEnable() final { RenderRegistry::Add(static_cast<T&>(*this)); }
    void OnDisable() final { RenderRegistry::Remove(static_cast<T&>(*this)); }

private:
    friend class RenderRegistry;
    RenderRegistry::Slot renderSlot;
};

} // namespace engine
