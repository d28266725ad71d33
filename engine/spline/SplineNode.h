#pragma once
// SplineNode: one node of a Spline, in the spline's local space.
//
//   SplineNode node(position, position + tangent / 3.0f);  // a Hermite tangent as a control point
//   node.up = {0, 0, 1};
//   spline->AddNode(node);
//
// Object templates list nodes as {"position": [x, y, z], "direction": [x, y, z], "up": [...],
// "scale": [sx, sy], "roll": degrees}; every member but position and direction is optional.
#include <glm/glm.hpp>

namespace engine {
class FieldVisitor;
}

namespace engine::spline {

struct SplineNode {
    glm::vec3 position{0.0f};
    /// A point, not a vector: the second control point of the curve that leaves this
    /// node (the curve that arrives uses its mirror, 2 * position - direction).
    /// direction == position gives a zero tangent at the node.
    glm::vec3 direction{0.0f};
    /// The cross-section's up, interpolated along the curves and kept at right angles to them.
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    /// Cross-section scale: x along the sample's right, y along its up.
    glm::vec2 scale{1.0f, 1.0f};
    /// Cross-section roll about the tangent, degrees.
    float roll = 0.0f;

    SplineNode() = default;
    SplineNode(const glm::vec3& nodePosition, const glm::vec3& nodeDirection)
        : position(nodePosition), direction(nodeDirection) {}

    bool operator==(const SplineNode&) const = default;

    void Reflect(FieldVisitor& visitor);
};

} // namespace engine::spline
