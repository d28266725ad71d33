#pragma once
// Registers the panel framework's component types (GUIManager, GUIAnimation,
// ClipAnimation, CloneScript) and the clip loader. Idempotent. The panel handler
// and content types of a game register themselves beside it.
namespace Velkin {

void RegisterPanelTypes();

} // namespace Velkin
