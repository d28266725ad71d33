#include "engine/spline/SplineRegistration.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMeshTube.h"

namespace engine::spline {

void RegisterSplineComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Spline>("Spline").Method("RefreshCurves", &Spline::RefreshCurves).Method("Clear", &Spline::Clear);
    registry.Register<SplineMeshTube>("SplineMeshTube").Method("Rebuild", &SplineMeshTube::Rebuild);
}

} // namespace engine::spline
