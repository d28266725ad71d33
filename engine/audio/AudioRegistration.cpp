#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace engine {

void RegisterAudioTypes() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    auto& registry = ComponentRegistry::Instance();
    registry.Register<AudioSource>("AudioSource")
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    registry.Register<AudioListener>("AudioListener");
    Resources::RegisterLoader<AudioClip>(&AudioClip::LoadFromResources);
}

} // namespace engine
