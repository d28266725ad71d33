#pragma once
// Registers the component types of the services layer (GAListener, PoolManager,
// GlobalData) so that object templates may name them. Idempotent; call it after the
// engine's registration.
void RegisterServicesTypes();
