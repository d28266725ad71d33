#pragma once
// SoundLocalAssets: the data asset that lists the sound manager's named local clips,
// music and sounds, searched by name. It is a JSON file under the resource folder:
//
//   {"musicLocalFiles": [{"audioName": "bgm1", "audioClip": {"asset": "Sounds/bgm1"},
//                         "volume": 0.5, "isLooping": true}, ...],
//    "soundLocalFiles": [{"audioName": "coin", "audioClip": {"asset": "Sounds/coin"}}, ...]}
//
//   auto assets = engine::Resources::Load<SoundLocalAssets>("Sounds/SoundLocalAssets");
//
// A clip that is missing, unreadable or in a format we do not decode is reported
// (one error naming the file) and its entry stays, without a clip. A file that is
// not such a JSON object fails to load as a whole (an error, and null).
#include <memory>
#include <string>
#include <vector>

#include "core/sound/AudioFile.h"
#include "engine/resources/Asset.h"

namespace Tessel::Core::Sound {

class SoundLocalAssets final : public engine::Asset {
public:
    const std::vector<AudioFile>& MusicLocalFiles() const { return musicLocalFiles; }
    const std::vector<AudioFile>& SoundLocalFiles() const { return soundLocalFiles; }

    /// Parses, loading the clips it names (a missing or broken clip file is logged by
    /// the clip loading and leaves that entry without a clip); null when the text is
    /// not a valid asset, with `why` naming `file`.
    static std::shared_ptr<SoundLocalAssets> FromText(const std::string& text, const std::string& file, std::string& why);
    /// The loader that Resources uses for "<path>.json"; logs why a broken one is null.
    static std::shared_ptr<SoundLocalAssets> LoadFromResources(const std::string& path);

    std::vector<AudioFile> musicLocalFiles;
    std::vector<AudioFile> soundLocalFiles;
};

} // namespace Tessel::Core::Sound
