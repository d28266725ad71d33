#pragma once
// Registers the sound library's component types ("SoundManager",
// "ButtonSoundSetter", "AudioSoundDelay", "ParticleSoundSystem") and the
// SoundLocalAssets loader, after the engine's audio types. Idempotent; the sound
// manager calls it on first use, the core registration should too.
namespace Tessel::Core::Sound {
void RegisterSoundTypes();
}
