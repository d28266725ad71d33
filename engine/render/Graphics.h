#pragma once
// Graphics: drawing calls for full-screen passes (image effects).
//
//   void MyEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
//       material->SetMatrix("_Matrix_Inv_VP", ...);
//       Graphics::Blit(source, destination, *material);   // every pass of the material
//   }
//
// Inside a camera's image-effect chain the camera's depth texture (when its
// depthTextureMode asks for depth) reaches the material as "_CameraDepthTexture".
// Without a renderer (no render system installed) the calls do nothing.
#include <glm/glm.hpp>

namespace engine {

class Material;
class RenderTexture;

class Graphics {
public:
    /// Draws `source` into `destination` through `material` ("_MainTex" = source).
    /// `pass` -1 runs every pass (our shaders have one).
    static void Blit(RenderTexture& source, RenderTexture& destination, const Material& material, int pass = -1);
    /// A plain copy.
    static void Blit(RenderTexture& source, RenderTexture& destination);

    /// `projection` in the convention of the device for drawing into the screen or
    /// into a texture. OpenGL (and GLES) use one convention for both, so this returns
    /// it unchanged; kept so that callers stay correct on devices that flip.
    static glm::mat4 GpuProjectionMatrix(const glm::mat4& projection, bool renderIntoTexture);
};

} // namespace engine
