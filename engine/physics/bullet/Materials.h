#pragma once
// Friction and bounciness of contacts from the colliders' PhysicMaterials.
//
// Bullet's combine callbacks are process-wide: InstallMaterialCallbacks() sets
// them once. They read the records behind the collision objects' user pointers;
// a body whose colliders have different materials is flagged so that each
// contact is recombined with the material of the compound child it touches.
namespace engine::bullet {
void InstallMaterialCallbacks();
}
