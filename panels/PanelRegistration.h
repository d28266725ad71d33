#pragma once
// Registers the panel framework's component types (GUIManager, GUIAnimation,
// CloneScript). Idempotent; clips and their player are the engine's. The panel handler
// and content types of a game register themselves beside it.
namespace Velkin {

void RegisterPanelTypes();

} // namespace Velkin
