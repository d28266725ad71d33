#pragma once
// Registers the render components with the object-template registry: "MeshFilter",
// "MeshRenderer", "LineRenderer",
// "ParticleSystem", "Light", "GraphicMaterial", and the texture loader (PNG). Idempotent; call once at start-up.
namespace engine {

void RegisterRenderComponents();

} // namespace engine
