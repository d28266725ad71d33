#pragma once
// Registers the component types of the core library that object templates may
// name. Idempotent; the application and tests call it after the engine's own
// registration.
namespace Tessel::Core {
void RegisterCoreTypes();
}
