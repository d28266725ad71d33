#include "engine/spline/SplineNode.h"

#include "engine/object/FieldVisitor.h"

namespace engine::spline {

void SplineNode::Reflect(FieldVisitor& v) {
    v("position", position);
    v("direction", direction);
    v("up", up);
    v("scale", scale);
    v("roll", roll);
}

} // namespace engine::spline
