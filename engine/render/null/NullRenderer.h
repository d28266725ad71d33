#pragma once
// NullRenderer: the headless backend. It takes every call the pipeline makes and
// draws nothing, keeping only what read-backs need: each render texture (and the
// back buffer) reads back as the colour it was last cleared to (transparent black
// before any clear). Draw calls are counted in Stats().
#include <cstdint>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    const char* Name() const override { return "null"; }
    bool IsNull() const override { return true; }

    void BeginFrame(int screenWidth, int screenHeight) override;
    void EndFrame() override {}
    bool CreateRenderTexture(RenderTexture& texture) override;
    void ReleaseRenderTexture(RenderTexture& texture) override;
    void SetTarget(RenderTexture* target) override;
    void Clear(bool color, bool depth, const Color& clearColor) override;
    void SetView(const ViewState& view, const LightingState& lighting) override;
    void DrawSkybox(const Material& material) override;
    void DrawMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, const Material& material, bool transparent,
                  const std::vector<IndexRun>* runs) override;
    void DrawDynamic(const DynamicDraw& draw, const Material& material) override;
    void Blit(RenderTexture& source, RenderTexture* destination, const Material* material, RenderTexture* depthSource) override;
    bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override;

private:
    std::uint32_t nextId = 1;
    std::uint32_t target = 0; // 0: back buffer
    std::unordered_map<std::uint32_t, Color> clearColors;
};

} // namespace engine
