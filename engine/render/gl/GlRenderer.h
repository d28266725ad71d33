#pragma once
// The OpenGL 3.3 core backend (libepoxy). It maps to OpenGL ES 3.0: GLSL is
// written once and gets its #version line here; every draw has a VAO bound.
//
// Shaders are text assets: the material's shader name "Lit/Color" loads
// Shaders/Lit/Color.vert and Shaders/Lit/Color.frag. A shader that is missing,
// or does not compile or link, is reported once (naming it, with the driver's
// message) and its materials draw in the error colour (magenta).
//
// Uniforms a shader may declare, set by the backend:
//   u_Model, u_ViewProj, u_InvViewProj (mat4), u_NormalMatrix (mat3), u_CameraPos (vec3),
//   u_TowardLight (vec3), u_LightColor, u_AmbientSky, u_AmbientEquator, u_AmbientGround (vec4),
//   u_Time (float), u_ScreenSize (vec2: pixels of the target)
// and from the material, by name: vec4 colours ("_Color", white when the material
// has none), floats, mat4s; samplers "_MainTex" (unit 0: a blit's source, a UI
// image), "_CameraDepthTexture" (unit 1), others the material's textures by
// resource path (white when missing). Vertex inputs: location 0 position, 1 normal,
// 2 uv, 3 colour.
#include <memory>
#include <string>

namespace engine {

class Renderer;

/// Whether frames end with a glGetError check (reported once): always in debug
/// builds; in release builds only with TUMBLE_GL_CHECKS=1 (the tests set it), since
/// the check waits for the GPU to finish the frame.
bool AreGlErrorChecksEnabled();

/// The GL backend on the context current on this thread; null, with the reason in
/// `why`, when the context is older than 3.3 / ES 3.0.
std::unique_ptr<Renderer> CreateGlRenderer(std::string& why);

} // namespace engine
