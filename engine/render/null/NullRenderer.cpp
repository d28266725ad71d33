#include "engine/render/null/NullRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void NullRenderer::BeginFrame(int, int) { target = 0; }

bool NullRenderer::CreateRenderTexture(RenderTexture& texture) {
    if (texture.NativeId() == 0) texture.SetNative(this, nextId++);
    clearColors[texture.NativeId()] = Color::Clear();
    return true;
}

void NullRenderer::ReleaseRenderTexture(RenderTexture& texture) { clearColors.erase(texture.NativeId()); }

void NullRenderer::SetTarget(RenderTexture* t) {
    if (t && !t->IsScreen() && t->NativeId() == 0) CreateRenderTexture(*t);
    target = t && !t->IsScreen() ? t->NativeId() : 0;
}

void NullRenderer::Clear(bool color, bool, const Color& c) {
    ++stats.clears;
    if (color) clearColors[target] = c;
}

void NullRenderer::SetView(const ViewState&, const LightingState&) {}

void NullRenderer::DrawSkybox(const Material&) { ++stats.skyboxes; }

void NullRenderer::DrawMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4&, const Material&, bool,
                            const std::vector<IndexRun>* runs) {
    ++stats.meshDraws;
    if (!runs) {
        stats.triangles += mesh->TriangleCount();
        return;
    }
    const auto total = static_cast<std::uint32_t>(mesh->Indices().size());
    for (const IndexRun& run : *runs) {
        const std::uint32_t first = std::min(run.first, total);
        stats.triangles += static_cast<int>(std::min(run.count, total - first) / 3);
    }
}

void NullRenderer::DrawDynamic(const DynamicDraw& draw, const Material&) {
    ++stats.dynamicDraws;
    stats.triangles += static_cast<int>(draw.indexCount / 3);
}

void NullRenderer::Blit(RenderTexture& source, RenderTexture* destination, const Material*, RenderTexture*) {
    ++stats.blits;
    std::uint32_t from = source.IsScreen() ? 0 : source.NativeId();
    std::uint32_t to = destination && !destination->IsScreen() ? destination->NativeId() : 0;
    clearColors[to] = clearColors[from];
}

bool NullRenderer::ReadPixels(RenderTexture* source, int, int, int width, int height, std::vector<std::uint8_t>& rgba) {
    std::uint32_t id = source && !source->IsScreen() ? source->NativeId() : 0;
    Color c = clearColors.count(id) ? clearColors[id] : Color::Clear();
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    rgba.resize(static_cast<size_t>(std::max(0, width)) * static_cast<size_t>(std::max(0, height)) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = byte(c.r);
        rgba[i + 1] = byte(c.g);
        rgba[i + 2] = byte(c.b);
        rgba[i + 3] = byte(c.a);
    }
    return true;
}

} // namespace engine
