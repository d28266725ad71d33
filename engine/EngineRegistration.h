#pragma once
// Registers every engine component type and asset loader with the registry, so
// that object templates can name them. Idempotent; the application and tests call it.
namespace engine {
void RegisterEngineTypes();
}
