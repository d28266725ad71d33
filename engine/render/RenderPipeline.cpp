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
#include "engine/render/GraphicMaterial.h"
#include "engine/render/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/spline/SplineMeshTube.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/math/FloatMath.h"

namespace engine {

namespace {

thread_local RenderPipeline* currentPipeline = nullptr;
constexpr float PI = 3.14159265358979f;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

struct Frustum {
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
    v.targetWidth = camera.PixelWidth();
    v.targetHeight = camera.PixelHeight();
    return v;
}

} // namespace

bool IsTransparentMaterial(const Material& m) {
    const std::string& s = m.Shader();
    if (StartsWith(s, "UI/") || StartsWith(s, "Particles/") || s.find("Transparent") != std::string::npos) return true;
    return m.HasColor("_Color") && m.GetColor("_Color").a < 0.999f;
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

void RenderPipeline::Collect() {
    meshes.clear();
    dynamics.clear();
    Scene* scene = Scene::CurrentOrNull();
    if (!scene) return;
    auto addMesh = [&](const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, const Material* material, int layer) {
        if (!mesh || mesh->IsEmpty()) return;
        const MeshBounds& b = mesh->Bounds();
        MeshItem item{mesh, model, material ? material : errorMaterial.get(), glm::vec3(model * glm::vec4(b.Center(), 1.0f)),
                      WorldExtents(model, b.Size() * 0.5f), layer, false};
        item.transparent = IsTransparentMaterial(*item.material);
        meshes.push_back(std::move(item));
    };
    for (GameObject* root : scene->RootObjects()) {
        root->VisitDepthFirst(false, [&](const GameObject& o) {
            for (const auto& component : o.Components()) {
                Component* c = component.get();
                if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
                    if (!mr->Enabled()) continue;
                    const MeshFilter* filter = o.GetComponent<MeshFilter>();
                    if (filter && filter->mesh)
                        addMesh(filter->mesh, o.GetTransform().LocalToWorldMatrix(), mr->RenderMaterial().get(), o.Layer());
                } else if (auto* tube = dynamic_cast<spline::SplineMeshTube*>(c)) {
                    if (!tube->Enabled()) continue;
                    addMesh(tube->GetMesh(), tube->LocalToWorldMatrix(), tube->material.get(), o.Layer());
                } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
                    if (!line->Enabled() || line->PositionCount() < 2) continue;
                    DynamicItem d;
                    d.line = line;
                    const auto& p = line->Positions();
                    d.center = (p.front() + p.back()) * 0.5f;
                    if (!line->useWorldSpace) d.center = o.GetTransform().TransformPoint(d.center);
                    d.layer = o.Layer();
                    dynamics.push_back(d);
                } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
                    if (!ps->Enabled() || ps->ParticleCount() == 0) continue;
                    DynamicItem d;
                    d.particles = ps;
                    d.center = o.GetTransform().Position();
                    d.layer = o.Layer();
                    dynamics.push_back(d);
                }
            }
            return true;
        });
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
    Canvas::UpdateAllLayouts();
    Collect();

    renderer.SetTarget(nullptr);
    renderer.Clear(true, true, Color::Black());
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Cameras that feed textures first: the screen's cameras may show their images.
    for (Camera* c : cameras)
        if (c->TargetTexture()) RenderCamera(*c);
    for (Camera* c : cameras)
        if (!c->TargetTexture()) RenderCamera(*c);

    // Overlay canvases, in screen pixels.
    renderer.SetTarget(nullptr);
    ViewState overlay;
    overlay.projection = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -10000.0f, 10000.0f);
    overlay.targetWidth = w;
    overlay.targetHeight = h;
    bool viewSet = false;
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        if (canvas->EffectiveRenderMode() != RenderMode::ScreenSpaceOverlay) continue;
        if (!viewSet) {
            renderer.SetView(overlay, Lighting());
            viewSet = true;
        }
        DrawCanvas(*canvas, false);
    }
    renderer.EndFrame();
    RenderTexture::CollectTemporaries();

    // Texts that stopped drawing give their images back.
    for (auto it = textCache.begin(); it != textCache.end();)
        it = frame - it->second.lastFrame > 120 ? textCache.erase(it) : std::next(it);
}

void RenderPipeline::RenderCameraNow(Camera& camera) {
    // Game code may have made or destroyed objects since the frame's collection.
    Collect();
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
    if (effects.empty()) {
        DrawCameraImage(camera, target);
        return;
    }
    int w = camera.PixelWidth(), h = camera.PixelHeight();
    RenderTexture* source = RenderTexture::GetTemporary(w, h, 24);
    source->Create();
    std::vector<RenderTexture*> temporaries{source};
    DrawCameraImage(camera, source);
    RenderTexture* depth = HasFlag(camera.depthTextureMode, DepthTextureMode::Depth) ? source : nullptr;
    RenderTexture& finalTarget = target ? *target : RenderTexture::Screen();
    RenderTexture* current = source;
    for (size_t i = 0; i < effects.size(); ++i) {
        bool last = i + 1 == effects.size();
        RenderTexture* destination = &finalTarget;
        if (!last) {
            destination = RenderTexture::GetTemporary(w, h, 0);
            destination->Create();
            temporaries.push_back(destination);
        }
        int id = effects[i]->GetInstanceID();
        std::uint64_t before = destination->WriteCount();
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
    for (RenderTexture* t : temporaries) RenderTexture::ReleaseTemporary(t);
}

void RenderPipeline::DrawCameraImage(Camera& camera, RenderTexture* target) {
    renderer.SetTarget(target);
    (target ? *target : RenderTexture::Screen()).MarkWritten();
    ViewState view = ViewOf(camera);
    renderer.SetView(view, Lighting());
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox: {
        renderer.Clear(true, true, camera.backgroundColor);
        if (auto sky = RenderSettings::Skybox()) renderer.DrawSkybox(*sky);
        break;
    }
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
    std::sort(opaqueOrder.begin(), opaqueOrder.end(), [](const SortedItem& a, const SortedItem& b) { return a.distance < b.distance; });
    std::stable_sort(transparentOrder.begin(), transparentOrder.end(),
                     [](const SortedItem& a, const SortedItem& b) { return a.distance > b.distance; });

    for (const SortedItem& s : opaqueOrder) {
        const MeshItem& m = meshes[static_cast<size_t>(s.index)];
        renderer.DrawMesh(m.mesh, m.model, *m.material, false);
    }
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        RenderMode mode = canvas->EffectiveRenderMode();
        bool mine = (mode == RenderMode::ScreenSpaceCamera && canvas->worldCamera.Get() == &camera) ||
                    (mode == RenderMode::WorldSpace && LayerMask::Contains(camera.cullingMask, canvas->GetGameObject().Layer()));
        if (mine) DrawCanvas(*canvas, true);
    }
    for (const SortedItem& s : transparentOrder) {
        if (s.isDynamic) {
            DrawDynamic(dynamics[static_cast<size_t>(s.index)], camera);
        } else {
            const MeshItem& m = meshes[static_cast<size_t>(s.index)];
            renderer.DrawMesh(m.mesh, m.model, *m.material, true);
        }
    }
}

void RenderPipeline::DrawDynamic(const DynamicItem& item, const Camera& camera) {
    scratchVertices.clear();
    scratchIndices.clear();
    const Transform& ct = camera.GetTransform();
    const Material* material = unlitMaterial.get();
    if (item.line) {
        const LineRenderer& line = *item.line;
        glm::vec3 viewDirection = ct.Forward();
        const Transform& lt = line.GetTransform();
        if (!line.useWorldSpace) viewDirection = lt.InverseTransformDirection(viewDirection);
        line.BuildStrip(viewDirection, lineVertices, lineColors, scratchIndices);
        if (lineVertices.empty()) return;
        glm::mat4 m = line.useWorldSpace ? glm::mat4(1.0f) : lt.LocalToWorldMatrix();
        size_t rings = lineVertices.size() / 2;
        for (size_t i = 0; i < lineVertices.size(); ++i) {
            float u = rings > 1 ? static_cast<float>(i / 2) / static_cast<float>(rings - 1) : 0.0f;
            scratchVertices.push_back({glm::vec3(m * glm::vec4(lineVertices[i], 1.0f)), {u, static_cast<float>(i % 2)}, lineColors[i]});
        }
        if (auto mat = line.RenderMaterial()) material = mat.get();
    } else if (item.particles) {
        const ParticleSystem& ps = *item.particles;
        glm::vec3 right = ct.Right(), up = ct.Up();
        const Transform& pt = ps.GetTransform();
        for (const ParticleSystem::Particle& p : ps.Particles()) {
            float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            Color color = p.color * Color::Lerp(ps.colorOverLifetimeStart, ps.colorOverLifetimeEnd, t);
            float size = p.size * (ps.sizeOverLifetime.x + (ps.sizeOverLifetime.y - ps.sizeOverLifetime.x) * t);
            float halfW = 0.5f * size * ps.quadAspect.x, halfH = 0.5f * size * ps.quadAspect.y;
            if (ps.flutter > 0.0f) halfW *= std::max(0.15f, std::abs(math::Cos(p.flutterPhase + p.age * ps.flutter * 2.0f * PI)));
            float r = glm::radians(p.rotation);
            glm::vec3 ax = (math::Cos(r) * right + math::Sin(r) * up) * halfW;
            glm::vec3 ay = (-math::Sin(r) * right + math::Cos(r) * up) * halfH;
            glm::vec3 c = ps.worldSpace ? p.position : pt.TransformPoint(p.position);
            auto base = static_cast<std::uint32_t>(scratchVertices.size());
            scratchVertices.push_back({c - ax - ay, {0, 0}, color});
            scratchVertices.push_back({c - ax + ay, {0, 1}, color});
            scratchVertices.push_back({c + ax + ay, {1, 1}, color});
            scratchVertices.push_back({c + ax - ay, {1, 0}, color});
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) scratchIndices.push_back(base + k);
        }
        if (ps.material) material = ps.material.get();
    }
    if (scratchIndices.empty()) return;
    DynamicDraw draw;
    draw.vertices = scratchVertices.data();
    draw.vertexCount = scratchVertices.size();
    draw.indices = scratchIndices.data();
    draw.indexCount = scratchIndices.size();
    draw.depthTest = true;
    renderer.DrawDynamic(draw, *material);
}

// --- UI -----------------------------------------------------------------------

void RenderPipeline::DrawCanvas(Canvas& canvas, bool depthTest) {
    float pixelsPerUnit = canvas.ScaleFactor();
    DrawGraphics(canvas.GetTransform(), pixelsPerUnit, depthTest, true);
    FlushUi(depthTest);
}

void RenderPipeline::DrawGraphics(const Transform& node, float pixelsPerUnit, bool depthTest, bool isRoot) {
    const GameObject& o = node.GetGameObject();
    if (!o.ActiveSelf()) return;
    if (!isRoot)
        if (const Canvas* nested = o.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
    for (const auto& component : o.Components()) {
        auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (!graphic || !graphic->Enabled()) continue;
        const Material* material = uiMaterial.get();
        if (const auto* gm = o.GetComponent<GraphicMaterial>(); gm && gm->Enabled() && gm->material) material = gm->material.get();
        if (dynamic_cast<const Text*>(graphic))
            AddText(*graphic, pixelsPerUnit, *material, depthTest);
        else
            AddImage(*graphic, *material, depthTest);
    }
    for (const Transform* child : node.Children()) DrawGraphics(*child, pixelsPerUnit, depthTest, false);
}

const Texture2D* RenderPipeline::SpriteTexture(const std::string& path) {
    auto it = sprites.find(path);
    if (it != sprites.end()) return it->second.get();
    auto texture = Resources::Load<Texture2D>(path);
    if (!texture) {
        Log::Error("sprite \"", path, "\" not found (", path, ".png); drawing a plain rectangle");
        texture = Texture2D::White();
    }
    return sprites.emplace(path, texture).first->second.get();
}

void RenderPipeline::AddImage(const Graphic& graphic, const Material& material, bool depthTest) {
    const RectTransform* rect = graphic.GetRectTransform();
    if (!rect) return;
    const auto* image = dynamic_cast<const Image*>(&graphic);
    Rect r = rect->GetRect();
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    glm::vec2 uv0{0.0f}, uv1{1.0f};
    const Texture2D* texture = nullptr;
    if (image && !image->sprite.empty()) {
        texture = SpriteTexture(image->sprite);
        if (image->preserveAspect && texture->Width() > 1) {
            float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
            float w = r.width, h = r.height;
            if (w / std::max(h, 1e-6f) > aspect) w = h * aspect; else h = w / aspect;
            float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
            x0 = cx - w * 0.5f, x1 = cx + w * 0.5f, y0 = cy - h * 0.5f, y1 = cy + h * 0.5f;
        }
    }
    if (image && image->type == ImageType::Filled) {
        float f = std::clamp(image->fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        x1 = x0 + (x1 - x0) * f;
        uv1.x = f;
    }
    glm::mat4 m = rect->LocalToWorldMatrix();
    glm::vec3 corners[4] = {glm::vec3(m * glm::vec4(x0, y0, 0, 1)), glm::vec3(m * glm::vec4(x0, y1, 0, 1)),
                            glm::vec3(m * glm::vec4(x1, y1, 0, 1)), glm::vec3(m * glm::vec4(x1, y0, 0, 1))};
    AddQuad(corners, uv0, uv1, graphic.color, material, texture, depthTest);
}

void RenderPipeline::AddText(const Graphic& graphic, float pixelsPerUnit, const Material& material, bool depthTest) {
    auto& text = const_cast<Text&>(static_cast<const Text&>(graphic));
    const RectTransform* rect = text.GetRectTransform();
    if (!rect || text.GetText().empty() || !textRasterizer || renderer.IsNull()) {
        text.ClearDirty();
        return;
    }
    Rect r = rect->GetRect();
    int anchor = static_cast<int>(text.alignment);
    int column = anchor % 3, row = anchor / 3;
    TextImageRequest request;
    request.text = text.GetText();
    request.fontPath = TextRasterizer::ResolveFont(text.font);
    request.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)));
    request.bold = text.bold;
    request.wrapWidth = std::max(0, static_cast<int>(std::lround(r.width * pixelsPerUnit)));
    request.horizontalAlign = column;
    std::string key = request.text + '\x1f' + request.fontPath + '\x1f' + std::to_string(request.pixelSize) + '\x1f' +
                      (request.bold ? "b" : "r") + '\x1f' + std::to_string(request.wrapWidth) + '\x1f' + std::to_string(column);
    TextCacheEntry& entry = textCache[text.GetInstanceID()];
    if (entry.key != key || text.IsDirty()) {
        entry.key = key;
        entry.image = textRasterizer->Render(request);
    }
    entry.lastFrame = frame;
    text.ClearDirty();
    if (!entry.image) return;
    float w = static_cast<float>(entry.image->Width()) / pixelsPerUnit, h = static_cast<float>(entry.image->Height()) / pixelsPerUnit;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    glm::mat4 m = rect->LocalToWorldMatrix();
    glm::vec3 corners[4] = {glm::vec3(m * glm::vec4(x, y, 0, 1)), glm::vec3(m * glm::vec4(x, y + h, 0, 1)),
                            glm::vec3(m * glm::vec4(x + w, y + h, 0, 1)), glm::vec3(m * glm::vec4(x + w, y, 0, 1))};
    AddQuad(corners, {0.0f, 0.0f}, {1.0f, 1.0f}, text.color, material, entry.image.get(), depthTest);
}

void RenderPipeline::AddQuad(const glm::vec3 corners[4], const glm::vec2 uv0, const glm::vec2 uv1, const Color& color,
                             const Material& material, const Texture2D* texture, bool depthTest) {
    if (batch.material != &material || batch.texture != texture) {
        FlushUi(depthTest);
        batch.material = &material;
        batch.texture = texture;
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
        draw.depthTest = depthTest;
        renderer.DrawDynamic(draw, *batch.material);
    }
    batch.vertices.clear();
    batch.indices.clear();
    batch.material = nullptr;
    batch.texture = nullptr;
}

} // namespace engine
