#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/object/Screen.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Never destroyed: pooled textures may outlive every other static at exit.
std::vector<RenderTexture*>& LiveTextures() {
    thread_local auto* live = new std::vector<RenderTexture*>();
    return *live;
}

thread_local RenderTexture* activeTexture = nullptr;

struct PooledTexture {
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
    int idleFrames = 0;
};

std::vector<PooledTexture>& Pool() {
    thread_local std::vector<PooledTexture> pool;
    return pool;
}

int Clamp(int v) { return std::max(1, v); }

} // namespace

RenderTexture::RenderTexture(int w, int h, int depth) : width(Clamp(w)), height(Clamp(h)), depthBits(std::max(0, depth)) {
    LiveTextures().push_back(this);
}

RenderTexture::RenderTexture(ScreenTag) : isCreated(true), isScreen(true) {}

RenderTexture::~RenderTexture() {
    if (!isScreen) {
        Release();
        auto& live = LiveTextures();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }
    if (activeTexture == this) activeTexture = nullptr;
}

int RenderTexture::Width() const { return isScreen ? engine::Screen::Width() : width; }
int RenderTexture::Height() const { return isScreen ? engine::Screen::Height() : height; }

bool RenderTexture::Create() {
    if (isScreen) return true;
    if (isCreated && (nativeId != 0 || !Renderer::Current())) return true;
    isCreated = true;
    if (Renderer* renderer = Renderer::Current()) return renderer->CreateRenderTexture(*this);
    return true;
}

void RenderTexture::Release() {
    if (isScreen) return;
    if (owner && nativeId != 0) owner->ReleaseRenderTexture(*this);
    nativeId = 0;
    owner = nullptr;
    isCreated = false;
}

void RenderTexture::SetNative(Renderer* renderer, std::uint32_t id) {
    owner = renderer;
    nativeId = id;
}

void RenderTexture::ForgetRenderer(Renderer* renderer) {
    for (RenderTexture* t : LiveTextures())
        if (t->owner == renderer) {
            t->owner = nullptr;
            t->nativeId = 0;
            t->isCreated = false;
        }
}

RenderTexture& RenderTexture::Screen() {
    thread_local RenderTexture screen{ScreenTag{}};
    return screen;
}

RenderTexture* RenderTexture::Active() { return activeTexture; }
void RenderTexture::SetActive(RenderTexture* texture) { activeTexture = texture && texture->isScreen ? nullptr : texture; }

RenderTexture* RenderTexture::GetTemporary(int w, int h, int depth) {
    for (auto& p : Pool())
        if (!p.inUse && p.texture->width == Clamp(w) && p.texture->height == Clamp(h) && p.texture->depthBits == depth) {
            p.inUse = true;
            p.idleFrames = 0;
            return p.texture.get();
        }
    Pool().push_back({std::make_unique<RenderTexture>(w, h, depth), true, 0});
    return Pool().back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    for (auto& p : Pool())
        if (p.texture.get() == texture) p.inUse = false;
}

void RenderTexture::CollectTemporaries() {
    // A few frames of grace: a size that comes back next frame is not remade.
    auto& pool = Pool();
    for (auto& p : pool)
        if (!p.inUse) ++p.idleFrames;
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const PooledTexture& p) { return !p.inUse && p.idleFrames > 30; }),
               pool.end());
}

} // namespace engine
