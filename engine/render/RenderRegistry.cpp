#include "engine/render/RenderRegistry.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/UiRenderable.h"
#include "engine/render/UiSurface.h"

namespace engine {

namespace {

// A list in joining order. Each member remembers its slot, so leaving is O(1):
// the slot becomes null and Compact closes the gaps later, keeping the order.
template <class T> struct MemberList {
    std::vector<T*> members;
    bool hasGaps = false;
    size_t gaps = 0;

    /// Runs that never render (headless) never compact: without this the list would
    /// keep a slot for every renderer ever made, growing with every attempt.
    bool IsMostlyGaps() const { return gaps >= 32 && gaps * 2 >= members.size(); }

    void Add(T& member, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(members.size());
        members.push_back(&member);
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        members[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
        hasGaps = true;
        ++gaps;
    }
    template <class SlotOf> void Compact(SlotOf slotOf) {
        if (!hasGaps) return;
        size_t kept = 0;
        for (T* member : members) {
            if (!member) continue;
            slotOf(*member) = static_cast<int>(kept);
            members[kept++] = member;
        }
        members.resize(kept);
        hasGaps = false;
        gaps = 0;
    }
};

MemberList<Renderable>& RenderableList() {
    thread_local MemberList<Renderable> list;
    return list;
}
MemberList<UiRenderable>& GraphicList() {
    thread_local MemberList<UiRenderable> list;
    return list;
}
MemberList<UiSurface>& SurfaceList() {
    thread_local MemberList<UiSurface> list;
    return list;
}

MemberList<Camera>& CameraList() {
    thread_local MemberList<Camera> list;
    return list;
}

} // namespace

template <class T> MemberList<T>& ListOf();
template <> MemberList<Renderable>& ListOf() { return RenderableList(); }
template <> MemberList<UiRenderable>& ListOf() { return GraphicList(); }
template <> MemberList<UiSurface>& ListOf() { return SurfaceList(); }

// Compacting before an append is as safe as the append itself, which may move the list too.
template <class T> void RenderRegistry::Join(T& member) {
    Slot& slot = member.renderSlot;
    auto& list = ListOf<T>();
    if (list.IsMostlyGaps()) list.Compact([](T& m) -> int& { return m.renderSlot.index; });
    list.Add(member, slot.index);
    slot.leave = [](int& index) { ListOf<T>().Remove(index); };
}

void RenderRegistry::Add(Renderable& r) { Join(r); }
void RenderRegistry::Remove(Renderable& r) { RenderableList().Remove(r.renderSlot.index); }
void RenderRegistry::Add(UiRenderable& g) { Join(g); }
void RenderRegistry::Remove(UiRenderable& g) { GraphicList().Remove(g.renderSlot.index); }
void RenderRegistry::Add(UiSurface& s) { Join(s); }
void RenderRegistry::Remove(UiSurface& s) { SurfaceList().Remove(s.renderSlot.index); }

void RenderRegistry::Add(Camera& c) {
    auto& list = CameraList();
    if (list.IsMostlyGaps()) list.Compact([](Camera& m) -> int& { return m.renderListIndex; });
    list.Add(c, c.renderListIndex);
}
void RenderRegistry::Remove(Camera& c) { CameraList().Remove(c.renderListIndex); }

const std::vector<Renderable*>& RenderRegistry::Renderables() { return RenderableList().members; }
const std::vector<UiRenderable*>& RenderRegistry::UiRenderables() { return GraphicList().members; }
const std::vector<UiSurface*>& RenderRegistry::UiSurfaces() { return SurfaceList().members; }
const std::vector<Camera*>& RenderRegistry::Cameras() { return CameraList().members; }

void RenderRegistry::Compact() {
    RenderableList().Compact([](Renderable& r) -> int& { return r.renderSlot.index; });
    GraphicList().Compact([](UiRenderable& g) -> int& { return g.renderSlot.index; });
    SurfaceList().Compact([](UiSurface& s) -> int& { return s.renderSlot.index; });
    CameraList().Compact([](Camera& c) -> int& { return c.renderListIndex; });
}

} // namespace engine
