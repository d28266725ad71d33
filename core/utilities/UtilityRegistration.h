#pragma once
// Registers the component types of the core library's timers, pause and utilities
// (Pausable, AutoDestruct, RoutineHandler, CommonContainer, CommonListElement,
// CollisionWatcher, FrameRateCounter, Rotator, WatchfulParent) so that object
// templates may name them. Idempotent; call it after the engine's registration.
namespace Tessel::Core {
void RegisterUtilityTypes();
}
