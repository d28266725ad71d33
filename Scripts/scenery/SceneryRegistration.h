#pragma once
// Registers the scenery and effect components with the object-template registry:
// "BackgroundController", "BackgroundStage", "Tower1", "PostProcessHeightFog",
// "ShiningEffect", "ZoomInAwake", "RandomX", "ConfettiView". Idempotent.
void RegisterSceneryTypes();
