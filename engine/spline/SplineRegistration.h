#pragma once
// Registers the spline package's components with the object-template registry:
// "Spline" and "SplineMeshTube". Idempotent; call once at start-up.
namespace engine::spline {

void RegisterSplineComponents();

} // namespace engine::spline
