#pragma once
// Renderer: the drawing backend behind the render pipeline. The pipeline
// (RenderPipeline) decides what is drawn, where and in which order; a backend
// only turns those calls into pixels. Two backends: OpenGL 3.3 (gl/) and null
// (null/, headless: it keeps the calls' bookkeeping and draws nothing).
//
// Conventions shared by every backend:
//   - A null target is the window's back buffer, sized by the Screen.
//   - Mesh triangles are front-facing when they land clockwise on the screen
//     (the camera's view mirrors, see Camera.h); dynamic geometry and full-screen
//     passes are drawn without culling.
//   - Texture rows run bottom to top (row 0 is the lowest), RGBA, 8 bits a channel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Color.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture2D;

/// The camera state of the draws that follow.
struct ViewState {
    glm::mat4 view{1.0f};       ///< world to GL camera space
    glm::mat4 projection{1.0f}; ///< GL clip space (depth -1..1)
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    int targetWidth = 1, targetHeight = 1; ///< pixels drawn into (the viewport's size)
    /// Where in the target the draws go, pixels; a width of 0: the whole target.
    /// Clears stay inside it too.
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
};

/// Scene-wide light for lit shaders.
struct LightingState {
    glm::vec3 towardLight{0.3f, 0.8f, -0.5f};  ///< unit vector from a surface toward the light
    Color lightColor{1.0f, 0.96f, 0.9f, 1.0f}; ///< colour times intensity
    Color ambientSky, ambientEquator, ambientGround;
    float time = 0.0f; ///< game seconds, for animated shaders
};

/// A vertex of geometry made every frame (lines, particles, UI).
struct DynamicVertex {
    glm::vec3 position;
    glm::vec2 uv;
    Color color;
};

struct DynamicDraw {
    const DynamicVertex* vertices = nullptr;
    std::size_t vertexCount = 0;
    const std::uint32_t* indices = nullptr;
    std::size_t indexCount = 0;
    /// "_MainTex" when the material names none (text, sprites); null: white.
    const Texture2D* texture = nullptr;
    /// In place of `texture`: the image drawn into a render texture.
    RenderTexture* renderTexture = nullptr;
    bool depthTest = true;
    bool depthWrite = false;
};

/// What a backend was asked to do in the last frame (tests and benchmarks read it).
/// A stretch of a mesh's index list: `count` indices from `first`.
struct IndexRun {
    std::uint32_t first = 0, count = 0;
    bool operator==(const IndexRun& o) const { return first == o.first && count == o.count; }
};

struct RenderStats {
    int cameras = 0;
    int meshDraws = 0;
    int dynamicDraws = 0;
    int triangles = 0;
    int blits = 0;
    int clears = 0;
    int skyboxes = 0;
    void Reset() { *this = RenderStats{}; }
    /// Every draw call the frame issued: meshes, dynamic geometry, skyboxes and full-screen blits.
    int DrawCalls() const { return meshDraws + dynamicDraws + skyboxes + blits; }
};

/// A program's name: its shader and the variant keys it was built with, in the
/// shader's order ("Lit/Color+_Glossiness"). Built-in programs are "Hidden/...".
std::string ProgramName(const std::string& shader, const std::vector<std::string>& variants);

class Renderer {
public:
    virtual ~Renderer();

    /// The renderer of the running game, or null.
    static Renderer* Current();
    static void SetCurrent(Renderer* renderer);

    virtual const char* Name() const = 0;
    virtual bool IsNull() const { return false; }

    /// A frame into a back buffer of this size begins / ends (before the window presents).
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void EndFrame() = 0;

    /// Makes GPU storage for the texture (called by RenderTexture::Create).
    virtual bool CreateRenderTexture(RenderTexture& texture) = 0;
    virtual void ReleaseRenderTexture(RenderTexture& texture) = 0;

    /// Where the next draws go: a render texture, or null (or the screen stand-in) for the back buffer.
    virtual void SetTarget(RenderTexture* target) = 0;
    virtual void Clear(bool color, bool depth, const Color& clearColor) = 0;
    virtual void SetView(const ViewState& view, const LightingState& lighting) = 0;

    /// A gradient (or other) sky behind everything, through the material: drawn after
    /// the opaque meshes, only where the depth test finds nothing nearer (the far plane).
    virtual void DrawSkybox(const Material& material) = 0;
    /// Starts building the program of `shader` with these variant keys (see ProgramName),
    /// so that its first draw need not wait for it. Optional.
    virtual void PrepareProgram(const std::string& shader, const std::vector<std::string>& variants) {
        (void)shader;
        (void)variants;
    }
    /// Every program drawn with so far, by name (ProgramName), in the order of first use.
    /// Empty for a renderer that builds no programs.
    virtual std::vector<std::string> ProgramsUsed() const { return {}; }
    /// The driver compiles shaders beside the calling thread (a browser's GPU process):
    /// programs started early are ready, or nearer, by the time they are needed.
    virtual bool CompilesInParallel() const { return false; }
    /// `model` is the mesh's local-to-world matrix. `transparent`: blend, no depth writes.
    /// `runs` (null: all of the mesh): the parts of its index list to draw, in order, in one draw.
    virtual void DrawMesh(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, const Material& material, bool transparent,
                          const std::vector<IndexRun>* runs) = 0;
    virtual void DrawDynamic(const DynamicDraw& draw, const Material& material) = 0;

    /// Full-screen pass: `source` as "_MainTex" (and `depthSource`'s depth as
    /// "_CameraDepthTexture" when given) through `material` (null: a plain copy)
    /// into `destination` (null or the screen stand-in: the back buffer).
    virtual void Blit(RenderTexture& source, RenderTexture* destination, const Material* material,
                      RenderTexture* depthSource) = 0;

    /// Reads pixels of `source` (null or the screen stand-in: the back buffer) into
    /// `rgba` (w * h * 4 bytes, rows bottom to top). False when nothing can be read.
    virtual bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) = 0;

    /// A GPU copy of a CPU texture is no longer needed.
    virtual void ForgetTexture(const Texture2D& texture) { (void)texture; }

    const RenderStats& Stats() const { return stats; }
    void ResetStats() { stats.Reset(); }
    void CountCamera() { ++stats.cameras; }

protected:
    RenderStats stats;
};

} // namespace engine
