#include "core/sound/AudioFile.h"

#include "engine/audio/AudioClip.h"
#include "engine/object/FieldVisitor.h"

namespace Tessel::Core::Sound {

void AudioFile::Reflect(engine::FieldVisitor& v) {
    v("audioName", audioName);
    v("audioClip", audioClip);
    v("volume", volume);
    v("isLooping", isLooping);
}

} // namespace Tessel::Core::Sound
