#pragma once
// Registers the core library's screen and studio components with the
// object-template registry: "LimitedCanvas", "CanvasCameraSetter", "RenderStudio".
// Idempotent.
namespace Tessel::Core {

void RegisterScreenTypes();

} // namespace Tessel::Core
