#pragma once
// StaticBatcher: merges opaque meshes that stay put into one mesh per material, so
// that a course of box pieces and a field of towers cost a few draw calls instead of
// one each.
//
//   batcher.BeginFrame(frame);
//   for (each mesh draw) if (!batcher.Offer(renderer, draw, layer, root, transparent)) draw it alone;
//   for (auto& b : batcher.EndFrame()) draw b;   // one draw per group
//
// A draw joins a batch once its mesh, mesh version, model matrix and material have
// been the same for STABLE_FRAMES frames in a row; anything that moves keeps being
// drawn alone. Members are grouped by (material, layer, scene root) and kept in the
// order offered; a group whose members or their poses change is merged again.
// Merged vertices are the members' vertices through their model matrices, normals
// through the matching normal matrices (unnormalised, as the shaders receive them),
// missing normals, uvs and colours filled as the backends fill them; triangles keep
// their order, so each lands on the screen as the member's own draw would put it.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Material;
class Mesh;

class StaticBatcher {
public:
    static constexpr int STABLE_FRAMES = 8;

    /// One member's triangles inside a merged mesh, with its world box: a camera that
    /// cannot see the box skips them (a field of towers is mostly off the screen).
    struct MemberSpan {
        glm::vec3 center{0.0f}, extents{0.0f};
        std::uint32_t firstIndex = 0, indexCount = 0;
    };
    struct Batch {
        std::shared_ptr<Mesh> mesh; ///< in world space (or a lone member's own mesh)
        glm::mat4 model{1.0f};      ///< identity, or a lone member's model matrix
        const Material* material = nullptr;
        int layer = 0;
        /// A merged mesh's members in index order (null for a lone member); valid until the next EndFrame.
        const std::vector<MemberSpan>* spans = nullptr;
    };

    /// Frames are counted by the caller; offering the same source twice in one frame counts once.
    void BeginFrame(std::uint64_t frame);
    /// True when the draw was taken into a batch (then it is not drawn alone).
    bool Offer(const void* source, const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, const Material* material, int layer,
               const GameObject* root, bool transparent);
    /// The batches of this frame's offers.
    const std::vector<Batch>& EndFrame();

    /// Merges of groups since the batcher was made (a steady scene merges nothing per frame).
    long Rebuilds() const { return rebuilds; }

private:
    struct Track {
        const Mesh* mesh = nullptr;
        std::uint64_t meshVersion = 0;
        glm::mat4 model{1.0f};
        const Material* material = nullptr;
        int stableFrames = 0;
        std::uint64_t lastFrame = 0;
    };
    struct Member {
        std::shared_ptr<Mesh> mesh;
        std::uint64_t meshVersion;
        glm::mat4 model;
        bool operator==(const Member& o) const { return mesh == o.mesh && meshVersion == o.meshVersion && model == o.model; }
    };
    using GroupKey = std::tuple<const Material*, int, const GameObject*>;
    struct Group {
        std::vector<Member> offered; // this frame
        std::vector<Member> built;   // what `mesh` was merged from
        std::shared_ptr<Mesh> mesh;
        std::vector<MemberSpan> spans; // of `mesh`
        std::uint64_t lastFrame = 0;
    };

    void Merge(Group& group);

    std::uint64_t frame = 0;
    std::unordered_map<const void*, Track> tracks;
    std::map<GroupKey, Group> groups;
    std::vector<Batch> batches;
    long rebuilds = 0;
};

} // namespace engine
