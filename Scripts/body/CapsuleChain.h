#pragma once
// CapsuleChain: the straight pieces that a body's capsules lie along, fewer than
// the spline has curves. Each piece runs from one node to a later one and keeps
// every node between its ends, and the middle of every curve between them, within
// `tolerance` of itself; from the first node on, each piece reaches as far as that
// allows and the next starts where it ends. So the chain follows the spline, loops
// and tight turns included, while a straight run becomes a single piece. A piece
// spans at least one curve: a single curve's chord is always accepted.
//
//   auto links = CapsuleChain::Links(*spline, toContainer, 0.02f);
//
// Positions are taken through `toSpace` (an affine map from the spline's local
// space), the tolerance is measured there. Fewer than two nodes give no link; a
// link may have no length (nodes at one place), which the caller skips.
#include <vector>

#include <glm/glm.hpp>

namespace engine::spline {
class Spline;
}

struct ChainLink {
    glm::vec3 start;
    glm::vec3 end;
};

class CapsuleChain {
public:
    static std::vector<ChainLink> Links(const engine::spline::Spline& spline, const glm::mat4& toSpace, float tolerance);
};
