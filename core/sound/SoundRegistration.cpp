#include "core/sound/SoundRegistration.h"

#include "core/sound/AudioSoundDelay.h"
#include "core/sound/ButtonSoundSetter.h"
#include "core/sound/ParticleSoundSystem.h"
#include "core/sound/SoundLocalAssets.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace Tessel::Core::Sound {

void RegisterSoundTypes() {
    thread_local bool done = false;
    if (done) return;
    done = true;
    engine::RegisterAudioTypes();
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<SoundManager>("SoundManager");
    registry.Register<ButtonSoundSetter>("ButtonSoundSetter");
    registry.Register<AudioSoundDelay>("AudioSoundDelay");
    registry.Register<ParticleSoundSystem>("ParticleSoundSystem");
    engine::Resources::RegisterLoader<SoundLocalAssets>(&SoundLocalAssets::LoadFromResources);
}

} // namespace Tessel::Core::Sound
