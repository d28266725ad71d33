#pragma once
// AudioFile: one named local clip of the sound manager, with its volume and loop
// flag. In a data asset or template: {"audioName": "coin", "audioClip": {"asset":
// "Sounds/coin"}, "volume": 1, "isLooping": false}.
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class FieldVisitor;
} // namespace engine

namespace Tessel::Core::Sound {

struct AudioFile {
    std::string audioName;                        ///< the key the manager looks up
    std::shared_ptr<engine::AudioClip> audioClip; ///< null: the entry has no clip
    float volume = 1.0f;
    bool isLooping = false;

    void Reflect(engine::FieldVisitor& visitor);
};

} // namespace Tessel::Core::Sound
