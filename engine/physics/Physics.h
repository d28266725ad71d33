#pragma once
// Physics: queries against the simulation.
//
//   RaycastHit hit;
//   if (Physics::Raycast(*ramp, origin, glm::vec3(0, -1, 0), 5.0f, hit))
//       place(hit.point, hit.normal);
#include <glm/glm.hpp>

#include "engine/object/Ref.h"

namespace engine {

class Collider;

struct RaycastHit {
    glm::vec3 point{0.0f};  ///< world space
    glm::vec3 normal{0.0f}; ///< unit, world space, facing the ray
    float distance = 0.0f;  ///< from the origin, metres
    Ref<Collider> collider;
};

class Physics {
public:
    /// Casts a ray against one collider only (it must be in a physics world).
    /// `direction` need not be unit length. A ray that starts inside the collider
    /// does not hit it. Pending changes (new colliders, moved objects) are taken
    /// into account. False, and `hit` untouched, when nothing is hit within
    /// `maxDistance`; non-finite arguments are refused with an error.
    static bool Raycast(const Collider& collider, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit);
};

} // namespace engine
