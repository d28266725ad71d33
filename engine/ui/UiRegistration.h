#pragma once
// Registers the UI component types (Canvas, CanvasScaler, Image, Text,
// EventTrigger) with the component registry, for object templates. Idempotent.
namespace engine {

void RegisterUiComponents();

} // namespace engine
