#pragma once
// Registers the physics component types ("Rigidbody", "CapsuleCollider",
// "BoxCollider", "SphereCollider", "MeshCollider") with the component registry
// and the PhysicMaterial loader with Resources. Idempotent; the engine's
// registration calls it.
namespace engine {
void RegisterPhysicsComponents();
}
