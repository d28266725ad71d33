#pragma once
// RenderPipeline: what a frame draws, in which order, through a Renderer backend.
//
// One frame (RenderFrame): cameras with a target texture, then the cameras of the
// screen, each by depth; then the screen-space overlay canvases in their draw
// order. One camera: clear (skybox, solid colour, depth only or nothing), opaque
// meshes front to back, the skybox where they left the far plane (the depth test
// spares the covered pixels), its screen-space camera canvases, then
// transparent meshes, lines and particles back to front; then its image effects.
//
// A camera that allows dynamic resolution draws its image (and its image effects)
// at the render scale (RenderScale) into textures of the scaled size, then one
// bilinear draw stretches it over the screen, and its canvases follow at full size.
//
// Image effects are the behaviours on the camera's object that override
// OnRenderImage: the camera renders into a texture and each effect passes it on
// (Graphics::Blit) to the next, the last into the camera's target. A behaviour
// that draws nothing into its destination is no effect; it is asked once and then
// left out. Objects are drawn when active, enabled, on a layer in the camera's
// culling mask and inside its view.
//
// What there is to draw comes from the RenderRegistry: renderers and UI graphics
// join it while they are active and enabled, so the pipeline walks those lists and
// knows no component type. UI graphics are drawn per surface (root canvas) in
// hierarchy order, batched while material and texture stay the same. Opaque meshes
// that have not moved for a few frames are merged per material, layer and scene
// root (StaticBatcher) and drawn as one.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatcher.h"

namespace engine {

class Behaviour;
class Camera;
class Material;
class Mesh;
class Renderable;
class RenderTexture;
class Scene;
class TextRasterizer;
struct TextImageRequest;
class Texture2D;
class UiRenderable;
class UiSurface;
struct UiVertex;

class RenderPipeline {
public:
    /// `text` may be null (no text is drawn).
    RenderPipeline(Renderer& renderer, std::unique_ptr<TextRasterizer> text);
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    /// The pipeline of the running game (the last one made that still lives), or null.
    static RenderPipeline* Current();

    Renderer& GetRenderer() { return renderer; }

    /// Draws every camera and canvas of the current scene into the back buffer.
    void RenderFrame();
    /// Camera::Render: this camera alone, now, into its target.
    void RenderCameraNow(Camera& camera);

    /// While an image-effect chain runs: the depth of the camera's image, or null.
    RenderTexture* EffectDepthSource() const { return effectDepthSource; }

private:
    struct MeshItem {
        std::shared_ptr<Mesh> mesh;
        glm::mat4 model;
        const Material* material;
        glm::vec3 center;
        glm::vec3 extents; // half size of the world box
        int layer;
        bool transparent;
        const std::vector<StaticBatcher::MemberSpan>* spans; // a merged batch's members, or null
    };
    struct DynamicItem {
        const Renderable* renderable = nullptr;
        glm::vec3 center{0.0f};
        int layer = 0;
    };
    struct SurfaceItem {
        UiSurface* surface;
        int keyBegin, keyEnd;         // its hierarchy key in uiKeys
        int firstGraphic, endGraphic; // its range in uiGraphics
    };
    struct GraphicItem {
        UiRenderable* graphic;
        int surfaceIndex;
        int keyBegin, keyEnd;
    };
    struct SortedItem {
        float distance;
        int index; // into meshes, or into dynamics when isDynamic
        bool isDynamic;
    };
    struct TextCacheEntry {
        std::string key;
        std::shared_ptr<Texture2D> image;
        int lastFrame = 0;
    };
    struct UiBatch {
        const Material* material = nullptr;
        const Texture2D* texture = nullptr;
        RenderTexture* renderTexture = nullptr;
        std::vector<DynamicVertex> vertices;
        std::vector<std::uint32_t> indices;
    };

    class UiContext;
    friend class UiContext;

    /// The registered surfaces of the scene, in draw order.
    void CollectSurfaces(Scene* scene);
    /// Meshes, dynamic geometry and UI graphics of the scene.
    void CollectDrawables(Scene* scene);
    LightingState Lighting() const;
    void RenderCamera(Camera& camera);
    /// `withSurfaces` false: the camera's canvases are left for after an upscale.
    void DrawCameraImage(Camera& camera, RenderTexture* target, bool isViewportSized = false, bool withSurfaces = true);
    /// The camera-space and world canvases `camera` shows; without the depth test
    /// they set the camera's view on the screen first.
    void DrawCameraSurfaces(Camera& camera, const ViewState& view, bool depthTest);
    struct Frustum;
    void DrawOpaque(const MeshItem& item, const Frustum& frustum);
    void DrawDynamic(const DynamicItem& item, const Camera& camera);
    void DrawSurface(const SurfaceItem& surface, bool depthTest);
    void AddTriangles(const UiVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount,
                      const Color& color, const Material& material, const Texture2D* texture, bool depthTest);
    void AddQuad(const glm::vec3 corners[4], const glm::vec2 uv0, const glm::vec2 uv1, const Color& color,
                 const Material& material, const Texture2D* texture, bool depthTest, RenderTexture* renderTexture = nullptr);
    void FlushUi(bool depthTest);
    const Texture2D* TextImage(int ownerId, const TextImageRequest& request, bool isDirty);
    std::vector<Behaviour*> ImageEffectsOf(Camera& camera);

    Renderer& renderer;
    std::unique_ptr<TextRasterizer> textRasterizer;
    RenderPipeline* previous = nullptr;

    std::vector<MeshItem> meshes;
    StaticBatcher staticBatcher;       // opaque meshes that stay put, merged per material
    std::vector<IndexRun> visibleRuns; // of the batch being drawn
    std::vector<DynamicItem> dynamics;
    std::vector<SurfaceItem> uiSurfaces;
    std::vector<GraphicItem> uiGraphics;
    std::vector<int> uiKeys;
    std::vector<SortedItem> opaqueOrder, transparentOrder;

    std::shared_ptr<Material> unlitMaterial, uiMaterial, errorMaterial;
    std::unordered_map<int, bool> isImageEffect;       // by behaviour instance id
    std::unordered_map<int, TextCacheEntry> textCache; // by Text instance id
    RenderTexture* effectDepthSource = nullptr;
    int frame = 0;
    // The frame's black screen clear waits for the first draw into the screen: issued
    // right before it, it joins that pass instead of costing a pass of its own (a
    // software rasteriser runs every target switch as a separate job).
    bool isScreenClearPending = false;
    /// Binds the back buffer and issues the frame's clear if it is still due (only its
    /// depth when the draw that follows covers every pixel of the screen).
    void BindScreen(bool isCoveredWhole = false);

    UiBatch batch;
    Renderable::DynamicGeometry dynamicGeometry; // scratch, reused by every dynamic draw
};

/// Whether a material blends over what is behind it (by shader, or a main colour
/// that is not opaque).
bool IsTransparentMaterial(const Material& material);

} // namespace engine
