#include "Scripts/scenery/PostProcessHeightFog.h"

#include "engine/data/Log.h"
#include "engine/render/Graphics.h"
#include "engine/object/FieldVisitor.h"

void PostProcessHeightFog::Start() {
    if (camera) camera->depthTextureMode = camera->depthTextureMode | engine::DepthTextureMode::Depth;
}

void PostProcessHeightFog::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    if (!camera || !material) {
        // Pass the image on unfogged rather than leave the screen empty.
        if (!isMissingReported)
            engine::Log::Error(Describe(), ": the template sets no ", camera ? "material" : "camera", "; no fog");
        isMissingReported = true;
        engine::Graphics::Blit(source, destination);
        return;
    }
    const glm::mat4 view = camera->WorldToCameraMatrix();
    const glm::mat4 projection = engine::Graphics::GpuProjectionMatrix(camera->ProjectionMatrix(), true);
    material->SetMatrix("_Matrix_Inv_VP", glm::inverse(projection * view));
    engine::Graphics::Blit(source, destination, *material, -1);
}

void PostProcessHeightFog::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("camera", camera);
    v("material", material);
}
