#pragma once
// Registers the game's panel types: the four handlers, the four panel contents
// (with their click methods), StageLabel, GameScreenView and the drawing hint,
// after the panel framework's own types. Idempotent.
void RegisterGuiScreens();
