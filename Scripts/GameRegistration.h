#pragma once
// Registers the game's component types (and the layers below it) with the
// component registry so that templates can name them. Idempotent.
void RegisterGameTypes();
