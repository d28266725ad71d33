#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Scene.h"
#include "engine/object/Screen.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiRenderable.h"
#include "engine/render/UiSurface.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

thread_local RenderPipeline* currentPipeline = nullptr;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

/// Half extents of the world box around a local box of half extents `e` under `m`.
glm::vec3 WorldExtents(const glm::mat4& m, const glm::vec3& e) {
    return glm::abs(glm::vec3(m[0])) * e.x + glm::abs(glm::vec3(m[1])) * e.y + glm::abs(glm::vec3(m[2])) * e.z;
}

ViewState ViewOf(const Camera& camera) {
    ViewState v;
    v.view = camera.WorldToCameraMatrix();
    v.projection = camera.ProjectionMatrix();
    v.cameraPosition = camera.GetTransform().Position();
    v.cameraForward = camera.GetTransform().Forward();
    Camera::PixelRectangle r = camera.PixelRect();
    v.targetWidth = r.width;
    v.targetHeight = r.height;
    if (r.x != 0 || r.y != 0 || r.width != camera.TargetWidth() || r.height != camera.TargetHeight()) {
        v.viewportX = r.x;
        v.viewportY = r.y;
        v.viewportWidth = r.width;
        v.viewportHeight = r.height;
    }
    return v;
}

/// Appends the sibling indices from the scene root down to `c`'s object, then the
/// component's index on it: comparing two keys orders them as a depth-first walk would.
constexpr int COMPONENT_KEY_OFFSET = 1 << 20;

void AppendHierarchyKey(const Component& c, std::vector<int>& keys) {
    size_t begin = keys.size();
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) keys.push_back(t->GetSiblingIndex());
    std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(begin), keys.end());
    // The component's index goes below every sibling index, so that an object's own
    // graphics sort before its children's (a button's face under its label).
    const auto& components = c.GetGameObject().Components();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &c) keys.push_back(static_cast<int>(i) - COMPONENT_KEY_OFFSET);
}

bool KeyLess(const std::vector<int>& keys, int aBegin, int aEnd, int bBegin, int bEnd) {
    return std::lexicographical_compare(keys.begin() + aBegin, keys.begin() + aEnd, keys.begin() + bBegin, keys.begin() + bEnd);
}

} // namespace

struct RenderPipeline::Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
        for (auto& p : planes) p /= std::max(1e-20f, glm::length(glm::vec3(p)));
    }
    /// A world box (centre, half extents) inside or crossing the view.
    bool Sees(const glm::vec3& center, const glm::vec3& extents) const {
        for (const auto& p : planes) {
            glm::vec3 n(p);
            if (glm::dot(n, center) + p.w < -glm::dot(glm::abs(n), extents)) return false;
        }
        return true;
    }
};

/// What the UI graphics of one surface draw through.
class RenderPipeline::UiContext final : public UiDrawContext {
public:
    UiContext(RenderPipeline& pipeline, float pixelsPerUnit, bool depthTest)
        : pipeline(pipeline), pixelsPerUnit(pixelsPerUnit), depthTest(depthTest) {}
    const Material* material = nullptr;

    float PixelsPerUnit() const override { return pixelsPerUnit; }
    void AddQuad(const glm::vec3 corners[4], glm::vec2 uv0, glm::vec2 uv1, const Color& color,
                 const Texture2D* texture) override {
        pipeline.AddQuad(corners, uv0, uv1, color, *material, texture, depthTest);
    }
    void AddQuad(const glm::vec3 corners[4], glm::vec2 uv0, glm::vec2 uv1, const Color& color, RenderTexture& texture) override {
        pipeline.AddQuad(corners, uv0, uv1, color, *material, nullptr, depthTest, &texture);
    }
    void AddTriangles(const UiVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount,
                      const Color& color, const Texture2D* texture) override {
        pipeline.AddTriangles(vertices, vertexCount, indices, indexCount, color, *material, texture, depthTest);
    }
    bool CanDrawText() const override { return pipeline.textRasterizer && !pipeline.renderer.IsNull(); }
    const Texture2D* TextImage(int ownerId, const TextImageRequest& request, bool isDirty) override {
        return pipeline.TextImage(ownerId, request, isDirty);
    }

private:
    RenderPipeline& pipeline;
    float pixelsPerUnit;
    bool depthTest;
};

bool IsTransparentMaterial(const Material& m) {
    const std::string& s = m.Shader();
    if (StartsWith(s, "UI/") || StartsWith(s, "Particles/") || s.find("Transparent") != std::string::npos) return true;
    const auto& colors = m.Colors();
    auto color = colors.find("_Color");
    return color != colors.end() && color->second.a < 0.999f;
}

RenderPipeline::RenderPipeline(Renderer& r, std::unique_ptr<TextRasterizer> text) : renderer(r), textRasterizer(std::move(text)) {
    unlitMaterial = std::make_shared<Material>("Unlit/Color");
    uiMaterial = std::make_shared<Material>("UI/Default");
    errorMaterial = std::make_shared<Material>("Hidden/Error");
    previous = currentPipeline;
    currentPipeline = this;
}

RenderPipeline::~RenderPipeline() {
    if (currentPipeline == this) currentPipeline = previous;
}

RenderPipeline* RenderPipeline::Current() { return currentPipeline; }

void RenderPipeline::CollectSurfaces(Scene* scene) {
    uiSurfaces.clear();
    uiKeys.clear();
    if (!scene) return;
    RenderRegistry::Compact();
    const auto& surfaces = RenderRegistry::UiSurfaces();
    for (size_t i = 0; i < surfaces.size(); ++i) {
        UiSurface* s = surfaces[i];
        if (!s || s->GetGameObject().GetScene() != scene || !s->IsRootSurface()) continue;
        int begin = static_cast<int>(uiKeys.size());
        AppendHierarchyKey(*s, uiKeys);
        uiSurfaces.push_back({s, begin, static_cast<int>(uiKeys.size()), 0, 0});
    }
    std::stable_sort(uiSurfaces.begin(), uiSurfaces.end(), [this](const SurfaceItem& a, const SurfaceItem& b) {
        int orderA = a.surface->DrawOrder(), orderB = b.surface->DrawOrder();
        if (orderA != orderB) return orderA < orderB;
        return KeyLess(uiKeys, a.keyBegin, a.keyEnd, b.keyBegin, b.keyEnd);
    });
}

void RenderPipeline::CollectDrawables(Scene* scene) {
    meshes.clear();
    dynamics.clear();
    uiGraphics.clear();
    if (!scene) return;
    RenderRegistry::Compact();
    staticBatcher.BeginFrame(frame);
    auto addMesh = [this](std::shared_ptr<Mesh> mesh, const glm::mat4& model, const Material* material, int layer,
                          bool transparent, const std::vector<StaticBatcher::MemberSpan>* spans) {
        const MeshBounds& b = mesh->Bounds();
        glm::vec3 center(model * glm::vec4(b.Center(), 1.0f));
        glm::vec3 extents = WorldExtents(model, b.Size() * 0.5f);
        meshes.push_back({std::move(mesh), model, material, center, extents, layer, transparent, spans});
    };
    const auto& renderables = RenderRegistry::Renderables();
    for (size_t i = 0; i < renderables.size(); ++i) {
        Renderable* r = renderables[i];
        if (!r || r->GetGameObject().GetScene() != scene) continue;
        const int layer = r->GetGameObject().Layer();
        Renderable::MeshDraw draw;
        if (r->CollectMesh(draw)) {
            if (!draw.mesh || draw.mesh->IsEmpty()) continue;
            const Material* material = draw.material ? draw.material : errorMaterial.get();
            bool transparent = IsTransparentMaterial(*material);
            const GameObject* root = &r->GetTransform().Root()->GetGameObject();
            if (!staticBatcher.Offer(r, draw.mesh, draw.model, material, layer, root, transparent))
                addMesh(std::move(draw.mesh), draw.model, material, layer, transparent, nullptr);
            continue;
        }
        glm::vec3 center;
        if (r->CollectDynamic(center)) dynamics.push_back({r, center, layer});
    }

    for (const StaticBatcher::Batch& b : staticBatcher.EndFrame()) addMesh(b.mesh, b.model, b.material, b.layer, false, b.spans);

    // UI graphics, grouped by surface, each group in hierarchy order.
    const auto& graphics = RenderRegistry::UiRenderables();
    for (size_t i = 0; i < graphics.size(); ++i) {
        UiRenderable* g = graphics[i];
        if (!g || g->GetGameObject().GetScene() != scene) continue;
        UiSurface* surface = g->DrawSurface();
        if (!surface) continue;
        auto found =
            std::find_if(uiSurfaces.begin(), uiSurfaces.end(), [surface](const SurfaceItem& s) { return s.surface == surface; });
        if (found == uiSurfaces.end()) continue;
        int begin = static_cast<int>(uiKeys.size());
        AppendHierarchyKey(*g, uiKeys);
        uiGraphics.push_back({g, static_cast<int>(found - uiSurfaces.begin()), begin, static_cast<int>(uiKeys.size())});
    }
    std::sort(uiGraphics.begin(), uiGraphics.end(), [this](const GraphicItem& a, const GraphicItem& b) {
        if (a.surfaceIndex != b.surfaceIndex) return a.surfaceIndex < b.surfaceIndex;
        return KeyLess(uiKeys, a.keyBegin, a.keyEnd, b.keyBegin, b.keyEnd);
    });
    for (SurfaceItem& s : uiSurfaces) s.firstGraphic = s.endGraphic = 0;
    for (size_t i = 0; i < uiGraphics.size(); ++i) {
        SurfaceItem& s = uiSurfaces[static_cast<size_t>(uiGraphics[i].surfaceIndex)];
        if (s.endGraphic == 0) s.firstGraphic = static_cast<int>(i);
        s.endGraphic = static_cast<int>(i) + 1;
    }
}

LightingState RenderPipeline::Lighting() const {
    LightingState s;
    if (const Light* light = Light::Main()) {
        s.towardLight = -glm::normalize(light->GetTransform().Forward());
        s.lightColor = light->color * light->intensity;
        s.lightColor.a = 1.0f;
    } else {
        s.towardLight = glm::normalize(glm::vec3(0.35f, 0.85f, -0.4f));
    }
    AmbientMode mode = RenderSettings::GetAmbientMode();
    s.ambientSky = RenderSettings::AmbientSkyColor();
    s.ambientEquator = RenderSettings::AmbientEquatorColor();
    s.ambientGround = RenderSettings::AmbientGroundColor();
    if (mode == AmbientMode::Flat) {
        s.ambientEquator = s.ambientGround = s.ambientSky;
    } else if (mode == AmbientMode::Skybox) {
        if (auto sky = RenderSettings::Skybox()) {
            if (sky->HasColor("_TopColor")) s.ambientSky = sky->GetColor("_TopColor") * 0.6f;
            if (sky->HasColor("_HorizonColor")) s.ambientEquator = sky->GetColor("_HorizonColor") * 0.5f;
            if (sky->HasColor("_BottomColor")) s.ambientGround = sky->GetColor("_BottomColor") * 0.4f;
        }
    }
    s.time = static_cast<float>(Time::GameTime());
    return s;
}

void RenderPipeline::RenderFrame() {
    ++frame;
    renderer.ResetStats();
    int w = Screen::Width(), h = Screen::Height();
    renderer.BeginFrame(w, h);
    Scene* scene = Scene::CurrentOrNull();
    CollectSurfaces(scene);
    for (const SurfaceItem& s : uiSurfaces) s.surface->PrepareLayout();
    CollectDrawables(scene);

    isScreenClearPending = true;
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Cameras that feed textures first: the screen's cameras may show their images.
    for (Camera* c : cameras)
        if (c->TargetTexture()) RenderCamera(*c);
    for (Camera* c : cameras)
        if (!c->TargetTexture()) RenderCamera(*c);

    // Overlay canvases, in screen pixels.
    BindScreen();
    ViewState overlay;
    overlay.projection = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -10000.0f, 10000.0f);
    overlay.targetWidth = w;
    overlay.targetHeight = h;
    bool viewSet = false;
    for (const SurfaceItem& s : uiSurfaces) {
        if (s.surface->Placement() != UiPlacement::Overlay) continue;
        if (!viewSet) {
            renderer.SetView(overlay, Lighting());
            viewSet = true;
        }
        DrawSurface(s, false);
    }
    renderer.EndFrame();
    RenderTexture::CollectTemporaries();

    // Texts that stopped drawing give their images back.
    for (auto it = textCache.begin(); it != textCache.end();)
        it = frame - it->second.lastFrame > 120 ? textCache.erase(it) : std::next(it);
}

void RenderPipeline::BindScreen(bool isCoveredWhole) {
    renderer.SetTarget(nullptr);
    if (!isScreenClearPending) return;
    isScreenClearPending = false;
    renderer.Clear(!isCoveredWhole, true, Color::Black());
}

void RenderPipeline::RenderCameraNow(Camera& camera) {
    // Game code may have made or destroyed objects since the frame's collection.
    Scene* scene = Scene::CurrentOrNull();
    CollectSurfaces(scene);
    CollectDrawables(scene);
    RenderCamera(camera);
}

std::vector<Behaviour*> RenderPipeline::ImageEffectsOf(Camera& camera) {
    std::vector<Behaviour*> effects;
    for (const auto& component : camera.GetGameObject().Components()) {
        auto* b = dynamic_cast<Behaviour*>(component.get());
        if (!b || b == &camera || !b->Enabled() || dynamic_cast<Camera*>(b)) continue;
        auto it = isImageEffect.find(b->GetInstanceID());
        if (it != isImageEffect.end() && !it->second) continue;
        effects.push_back(b);
    }
    return effects;
}

void RenderPipeline::RenderCamera(Camera& camera) {
    renderer.CountCamera();
    RenderTexture* target = camera.TargetTexture().get();
    if (target && !target->IsCreated()) target->Create();
    std::vector<Behaviour*> effects = ImageEffectsOf(camera);
    int w = camera.PixelWidth(), h = camera.PixelHeight();
    // A camera at the render scale draws its image and effects into textures of the
    // scaled size; one bilinear draw stretches the result over the screen.
    float scale = 1.0f;
    if (!target && camera.allowDynamicResolution && w == camera.TargetWidth() && h == camera.TargetHeight())
        scale = RenderScale::Current();
    int sw = w, sh = h;
    if (scale < 1.0f) RenderScale::Scaled(w, h, scale, sw, sh);
    const bool isScaled = sw != w || sh != h;
    if (effects.empty() && !isScaled) {
        DrawCameraImage(camera, target);
        return;
    }
    RenderTexture* source = RenderTexture::GetTemporary(sw, sh, 24);
    source->Create();
    std::vector<RenderTexture*> temporaries{source};
    // The chain's textures are the viewport's size: the camera draws over all of each.
    DrawCameraImage(camera, source, true, !isScaled);
    RenderTexture* depth = HasFlag(camera.depthTextureMode, DepthTextureMode::Depth) ? source : nullptr;
    RenderTexture& finalTarget = target ? *target : RenderTexture::Screen();
    RenderTexture* chainEnd = &finalTarget;
    if (isScaled && !effects.empty()) {
        chainEnd = RenderTexture::GetTemporary(sw, sh, 0);
        chainEnd->Create();
        temporaries.push_back(chainEnd);
    }
    RenderTexture* current = source;
    for (size_t i = 0; i < effects.size(); ++i) {
        bool last = i + 1 == effects.size();
        RenderTexture* destination = chainEnd;
        if (!last) {
            destination = RenderTexture::GetTemporary(sw, sh, 0);
            destination->Create();
            temporaries.push_back(destination);
        }
        int id = effects[i]->GetInstanceID();
        std::uint64_t before = destination->WriteCount();
        // The last pass covers the whole screen (the chain is the screen's size): the
        // frame's colour clear would be drawn over at once.
        if (destination->IsScreen()) BindScreen(w == Screen::Width() && h == Screen::Height());
        effectDepthSource = depth;
        LifecycleCalls::RenderImage(*effects[i], *current, *destination);
        effectDepthSource = nullptr;
        bool wrote = destination->WriteCount() != before;
        bool& known = isImageEffect.try_emplace(id, false).first->second;
        known = known || wrote;
        if (!wrote) {
            renderer.Blit(*current, destination->IsScreen() ? nullptr : destination, nullptr, nullptr);
            destination->MarkWritten();
        }
        current = destination;
    }
    if (isScaled) {
        // The upscale, over the whole screen: the render textures filter bilinearly.
        BindScreen(true);
        renderer.Blit(*current, nullptr, nullptr, nullptr);
        RenderTexture::Screen().MarkWritten();
        DrawCameraSurfaces(camera, ViewOf(camera), false);
    }
    for (RenderTexture* t : temporaries) RenderTexture::ReleaseTemporary(t);
}

void RenderPipeline::DrawCameraSurfaces(Camera& camera, const ViewState& view, bool depthTest) {
    bool isViewSet = false;
    for (const SurfaceItem& s : uiSurfaces) {
        UiPlacement placement = s.surface->Placement();
        bool mine =
            (placement == UiPlacement::Camera && s.surface->PlacementCamera() == &camera) ||
            (placement == UiPlacement::World && LayerMask::Contains(camera.cullingMask, s.surface->GetGameObject().Layer()));
        if (!mine) continue;
        if (!isViewSet && !depthTest) renderer.SetView(view, Lighting());
        isViewSet = true;
        DrawSurface(s, depthTest);
    }
}

void RenderPipeline::DrawCameraImage(Camera& camera, RenderTexture* target, bool isViewportSized, bool withSurfaces) {
    if (target && !target->IsScreen())
        renderer.SetTarget(target);
    else
        BindScreen();
    (target ? *target : RenderTexture::Screen()).MarkWritten();
    ViewState view = ViewOf(camera);
    if (isViewportSized) view.viewportWidth = view.viewportHeight = 0;
    renderer.SetView(view, Lighting());
    const std::shared_ptr<Material> sky = camera.clearFlags == CameraClearFlags::Skybox ? RenderSettings::Skybox() : nullptr;
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        // The sky shades every pixel the opaque meshes leave: a colour clear would
        // only be drawn over.
        renderer.Clear(!sky, true, camera.backgroundColor);
        break;
    case CameraClearFlags::SolidColor: renderer.Clear(true, true, camera.backgroundColor); break;
    case CameraClearFlags::Depth: renderer.Clear(false, true, camera.backgroundColor); break;
    case CameraClearFlags::Nothing: break;
    }

    Frustum frustum(view.projection * view.view);
    const glm::vec3 eye = view.cameraPosition, forward = view.cameraForward;
    opaqueOrder.clear();
    transparentOrder.clear();
    for (size_t i = 0; i < meshes.size(); ++i) {
        const MeshItem& m = meshes[i];
        if (!LayerMask::Contains(camera.cullingMask, m.layer) || !frustum.Sees(m.center, m.extents)) continue;
        float d = glm::dot(m.center - eye, forward);
        (m.transparent ? transparentOrder : opaqueOrder).push_back({d, static_cast<int>(i), false});
    }
    for (size_t i = 0; i < dynamics.size(); ++i) {
        const DynamicItem& d = dynamics[i];
        if (!LayerMask::Contains(camera.cullingMask, d.layer)) continue;
        transparentOrder.push_back({glm::dot(d.center - eye, forward), static_cast<int>(i), true});
    }
    std::sort(opaqueOrder.begin(), opaqueOrder.end(),
              [](const SortedItem& a, const SortedItem& b) { return a.distance < b.distance; });
    std::stable_sort(transparentOrder.begin(), transparentOrder.end(),
                     [](const SortedItem& a, const SortedItem& b) { return a.distance > b.distance; });

    for (const SortedItem& s : opaqueOrder) DrawOpaque(meshes[static_cast<size_t>(s.index)], frustum);
    // The sky after the opaque meshes: the depth test leaves it only the pixels they
    // did not cover, and before everything that blends over it.
    if (sky) renderer.DrawSkybox(*sky);
    if (withSurfaces) DrawCameraSurfaces(camera, view, true);
    for (const SortedItem& s : transparentOrder) {
        if (s.isDynamic) {
            DrawDynamic(dynamics[static_cast<size_t>(s.index)], camera);
        } else {
            const MeshItem& m = meshes[static_cast<size_t>(s.index)];
            renderer.DrawMesh(m.mesh, m.model, *m.material, true, nullptr);
        }
    }
}

void RenderPipeline::DrawOpaque(const MeshItem& m, const Frustum& frustum) {
    if (!m.spans) {
        renderer.DrawMesh(m.mesh, m.model, *m.material, false, nullptr);
        return;
    }
    // A merged batch: only the members the camera can see, in their order (the
    // triangles left out would all be clipped away), still in one draw.
    visibleRuns.clear();
    for (const StaticBatcher::MemberSpan& span : *m.spans) {
        if (!frustum.Sees(span.center, span.extents)) continue;
        if (!visibleRuns.empty() && visibleRuns.back().first + visibleRuns.back().count == span.firstIndex)
            visibleRuns.back().count += span.indexCount;
        else
            visibleRuns.push_back({span.firstIndex, span.indexCount});
    }
    if (!visibleRuns.empty()) renderer.DrawMesh(m.mesh, m.model, *m.material, false, &visibleRuns);
}

void RenderPipeline::DrawDynamic(const DynamicItem& item, const Camera& camera) {
    dynamicGeometry.vertices.clear();
    dynamicGeometry.indices.clear();
    const Material* material = item.renderable->BuildDynamic(camera.GetTransform(), dynamicGeometry);
    if (dynamicGeometry.indices.empty()) return;
    DynamicDraw draw;
    draw.vertices = dynamicGeometry.vertices.data();
    draw.vertexCount = dynamicGeometry.vertices.size();
    draw.indices = dynamicGeometry.indices.data();
    draw.indexCount = dynamicGeometry.indices.size();
    draw.depthTest = true;
    renderer.DrawDynamic(draw, material ? *material : *unlitMaterial);
}

// --- UI -----------------------------------------------------------------------

void RenderPipeline::DrawSurface(const SurfaceItem& surface, bool depthTest) {
    UiContext context(*this, surface.surface->PixelsPerUnit(), depthTest);
    for (int i = surface.firstGraphic; i < surface.endGraphic; ++i) {
        UiRenderable& graphic = *uiGraphics[static_cast<size_t>(i)].graphic;
        const Material* material = graphic.UiMaterial();
        context.material = material ? material : uiMaterial.get();
        graphic.DrawUi(context);
    }
    FlushUi(depthTest);
}

const Texture2D* RenderPipeline::TextImage(int ownerId, const TextImageRequest& request, bool isDirty) {
    std::string key = request.text + '\x1f' + request.fontPath + '\x1f' + std::to_string(request.pixelSize) + '\x1f' +
                      (request.bold ? "b" : "r") + '\x1f' + std::to_string(request.wrapWidth) + '\x1f' +
                      std::to_string(request.horizontalAlign);
    TextCacheEntry& entry = textCache[ownerId];
    if (entry.key != key || isDirty) {
        entry.key = std::move(key);
        entry.image = textRasterizer->Render(request);
    }
    entry.lastFrame = frame;
    return entry.image.get();
}

void RenderPipeline::AddTriangles(const UiVertex* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                                  std::size_t indexCount, const Color& color, const Material& material, const Texture2D* texture,
                                  bool depthTest) {
    if (batch.material != &material || batch.texture != texture || batch.renderTexture) {
        FlushUi(depthTest);
        batch.material = &material;
        batch.texture = texture;
    }
    auto base = static_cast<std::uint32_t>(batch.vertices.size());
    for (std::size_t i = 0; i < vertexCount; ++i) batch.vertices.push_back({vertices[i].position, vertices[i].uv, color});
    for (std::size_t i = 0; i < indexCount; ++i) batch.indices.push_back(base + indices[i]);
}

void RenderPipeline::AddQuad(const glm::vec3 corners[4], const glm::vec2 uv0, const glm::vec2 uv1, const Color& color,
                             const Material& material, const Texture2D* texture, bool depthTest, RenderTexture* renderTexture) {
    if (batch.material != &material || batch.texture != texture || batch.renderTexture != renderTexture) {
        FlushUi(depthTest);
        batch.material = &material;
        batch.texture = texture;
        batch.renderTexture = renderTexture;
    }
    auto base = static_cast<std::uint32_t>(batch.vertices.size());
    batch.vertices.push_back({corners[0], {uv0.x, uv0.y}, color});
    batch.vertices.push_back({corners[1], {uv0.x, uv1.y}, color});
    batch.vertices.push_back({corners[2], {uv1.x, uv1.y}, color});
    batch.vertices.push_back({corners[3], {uv1.x, uv0.y}, color});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(base + k);
}

void RenderPipeline::FlushUi(bool depthTest) {
    if (!batch.indices.empty() && batch.material) {
        DynamicDraw draw;
        draw.vertices = batch.vertices.data();
        draw.vertexCount = batch.vertices.size();
        draw.indices = batch.indices.data();
        draw.indexCount = batch.indices.size();
        draw.texture = batch.texture;
        draw.renderTexture = batch.renderTexture;
        draw.depthTest = depthTest;
        renderer.DrawDynamic(draw, *batch.material);
    }
    batch.vertices.clear();
    batch.indices.clear();
    batch.material = nullptr;
    batch.texture = nullptr;
    batch.renderTexture = nullptr;
}

} // namespace engine
