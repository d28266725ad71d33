#include "engine/render/StaticBatcher.h"

#include <utility>

#include "engine/object/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
// Sources and groups unseen for this many frames are forgotten.
constexpr std::uint64_t FORGET_AFTER_FRAMES = 120;
} // namespace

void StaticBatcher::BeginFrame(std::uint64_t newFrame) {
    frame = newFrame;
    for (auto& [key, group] : groups) group.offered.clear();
    if (frame % FORGET_AFTER_FRAMES == 0) {
        for (auto it = tracks.begin(); it != tracks.end();)
            it = frame - it->second.lastFrame > FORGET_AFTER_FRAMES ? tracks.erase(it) : std::next(it);
        for (auto it = groups.begin(); it != groups.end();)
            it = frame - it->second.lastFrame > FORGET_AFTER_FRAMES ? groups.erase(it) : std::next(it);
    }
}

bool StaticBatcher::Offer(const void* source, const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, const Material* material,
                          int layer, const GameObject* root, bool transparent) {
    Track& t = tracks[source];
    bool same = t.mesh == mesh.get() && t.meshVersion == mesh->Version() && t.model == model && t.material == material;
    if (!same) {
        t.mesh = mesh.get();
        t.meshVersion = mesh->Version();
        t.model = model;
        t.material = material;
        t.stableFrames = 0;
    } else if (t.lastFrame != frame) {
        ++t.stableFrames;
    }
    t.lastFrame = frame;
    // Transparent meshes are sorted back to front one by one: never merged.
    if (transparent || t.stableFrames < STABLE_FRAMES) return false;
    Group& g = groups[GroupKey{material, layer, root}];
    g.offered.push_back({mesh, mesh->Version(), model});
    g.lastFrame = frame;
    return true;
}

const std::vector<StaticBatcher::Batch>& StaticBatcher::EndFrame() {
    batches.clear();
    for (auto& [key, group] : groups) {
        if (group.offered.empty()) continue;
        if (group.offered.size() == 1) { // nothing to merge it with: drawn as it is
            batches.push_back({group.offered[0].mesh, group.offered[0].model, std::get<0>(key), std::get<1>(key)});
            continue;
        }
        if (!group.mesh || group.offered != group.built) Merge(group);
        batches.push_back({group.mesh, glm::mat4(1.0f), std::get<0>(key), std::get<1>(key), &group.spans});
    }
    return batches;
}

void StaticBatcher::Merge(StaticBatcher::Group& group) {
    ++rebuilds;
    MeshData data;
    group.spans.clear();
    for (const Member& m : group.offered) {
        const Mesh& mesh = *m.mesh;
        const auto base = static_cast<std::uint32_t>(data.vertices.size());
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m.model)));
        const auto& v = mesh.Vertices();
        const auto& n = mesh.Normals();
        const auto& uv = mesh.Uvs();
        const auto& c = mesh.Colors();
        glm::vec3 low(0.0f), high(0.0f);
        for (size_t i = 0; i < v.size(); ++i) {
            data.vertices.push_back(glm::vec3(m.model * glm::vec4(v[i], 1.0f)));
            low = i == 0 ? data.vertices.back() : glm::min(low, data.vertices.back());
            high = i == 0 ? data.vertices.back() : glm::max(high, data.vertices.back());
            data.normals.push_back(normalMatrix * (i < n.size() ? n[i] : glm::vec3(0, 1, 0)));
            data.uvs.push_back(i < uv.size() ? uv[i] : glm::vec2(0.0f));
            data.colors.push_back(i < c.size() ? c[i] : Color::White());
        }
        // Same triangles in the same order: they land on the screen exactly as the
        // member's own draw would put them, mirrored members included, so culling
        // keeps the same faces.
        MemberSpan span;
        span.center = (low + high) * 0.5f;
        span.extents = (high - low) * 0.5f;
        span.firstIndex = static_cast<std::uint32_t>(data.indices.size());
        for (std::uint32_t i : mesh.Indices()) data.indices.push_back(base + i);
        span.indexCount = static_cast<std::uint32_t>(data.indices.size()) - span.firstIndex;
        if (span.indexCount > 0) group.spans.push_back(span);
    }
    if (!group.mesh) group.mesh = std::make_shared<Mesh>();
    group.mesh->SwapData(data);
    group.built = group.offered;
}

} // namespace engine
