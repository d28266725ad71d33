#pragma once
// Registers the audio component types ("AudioSource", with the methods Play, Stop,
// Pause and UnPause, and "AudioListener") with the component registry and the
// AudioClip loader (".wav") with Resources. Idempotent; the engine's registration
// calls it.
namespace engine {
void RegisterAudioTypes();
}
