#include "engine/render/Graphics.h"

#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void Graphics::Blit(RenderTexture& source, RenderTexture& destination, const Material& material, int) {
    RenderPipeline* pipeline = RenderPipeline::Current();
    if (!pipeline) return;
    if (!destination.IsScreen() && !destination.IsCreated()) destination.Create();
    pipeline->GetRenderer().Blit(source, destination.IsScreen() ? nullptr : &destination, &material,
                                 pipeline->EffectDepthSource());
    destination.MarkWritten();
}

void Graphics::Blit(RenderTexture& source, RenderTexture& destination) {
    RenderPipeline* pipeline = RenderPipeline::Current();
    if (!pipeline) return;
    if (!destination.IsScreen() && !destination.IsCreated()) destination.Create();
    pipeline->GetRenderer().Blit(source, destination.IsScreen() ? nullptr : &destination, nullptr, nullptr);
    destination.MarkWritten();
}

glm::mat4 Graphics::GpuProjectionMatrix(const glm::mat4& projection, bool) { return projection; }

} // namespace engine
