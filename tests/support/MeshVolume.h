#pragma once
// The volume a closed triangle mesh encloses, from its faces: positive when every
// face winds front-out (counter-clockwise seen from outside), so one number checks
// both that a generated mesh is closed to the expected size and that no face is
// turned inside out.
#include <cstddef>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace testsupport {

inline float SignedVolume(const engine::Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    double sum = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) sum += glm::dot(v[idx[i]], glm::cross(v[idx[i + 1]], v[idx[i + 2]]));
    return static_cast<float>(sum / 6.0);
}

} // namespace testsupport
