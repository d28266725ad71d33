#pragma once
// Registers the touch-input service's component types (InputManager, GSystem) so
// that object templates may name them. Idempotent; call it after the engine's
// registration.
namespace Velkin {
void RegisterInputTypes();
}
