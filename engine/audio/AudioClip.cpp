#include "engine/audio/AudioClip.h"

#include <system_error>

#include "engine/audio/WavFile.h"
#include "engine/data/Log.h"
#include "engine/resources/FileRead.h"
#include "engine/resources/Resources.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int frequency, int channels,
                                                std::vector<std::int16_t> samples) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name = std::move(name);
    clip->frequency = frequency;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromResources(const std::string& path) {
    auto file = Resources::Resolve(path, ".wav");
    if (!file) return nullptr;
    std::error_code ec;
    if (!std::filesystem::exists(*file, ec)) return nullptr;
    std::string shown = path + ".wav";
    if (!std::filesystem::is_regular_file(*file, ec)) {
        Log::Error(shown, ": cannot read the clip file (not a regular file)");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(*file, bytes)) {
        Log::Error(shown, ": cannot read the clip file");
        return nullptr;
    }
    std::string why;
    std::size_t frames = 0;
    auto pcm = DecodeWav(bytes, why, false, &frames);  // the header only: samples come when first played
    if (!pcm) {
        Log::Error(shown, ": ", why);
        return nullptr;
    }
    std::string name = path.substr(path.find_last_of('/') + 1);
    auto clip = FromPcm16(name, pcm->sampleRate, pcm->channels, {});
    clip->SetResourcePath(path);
    clip->file = *file;
    clip->frames = frames;
    clip->isDecoded = false;
    return clip;
}

void AudioClip::Decode() const {
    isDecoded = true;
    std::vector<std::uint8_t> bytes;
    std::string why = "cannot read the clip file";
    std::optional<PcmData> pcm;
    if (ReadWholeFile(file, bytes)) pcm = DecodeWav(bytes, why);
    if (pcm && (pcm->sampleRate != frequency || pcm->channels != channels)) {
        why = "the file changed its format since it was loaded";
        pcm.reset();
    }
    if (!pcm) {
        Log::Error(ResourcePath(), ".wav: ", why, "; the clip plays silence");
        return;
    }
    samples = std::move(pcm->samples);
}

} // namespace engine
