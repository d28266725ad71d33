#include "engine/audio/AudioClip.h"

#include <system_error>

#include "engine/audio/AudioStream.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/vorbis/VorbisFile.h"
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
    for (const char* extension : {".wav", ".ogg"}) {
        auto file = Resources::Resolve(path, extension);
        if (!file) return nullptr;
        std::error_code ec;
        if (!std::filesystem::exists(*file, ec)) continue;
        if (!std::filesystem::is_regular_file(*file, ec)) {
            Log::Error(path, extension, ": cannot read the clip file (not a regular file)");
            return nullptr;
        }
        return extension == std::string(".wav") ? LoadWav(path, *file) : LoadVorbis(path, *file);
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, const std::filesystem::path& file) {
    std::string shown = path + ".wav";
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(file, bytes)) {
        Log::Error(shown, ": cannot read the clip file");
        return nullptr;
    }
    std::string why;
    std::size_t frames = 0;
    auto pcm = DecodeWavHeader(bytes, frames, why); // the header only: samples come when first played
    if (!pcm) {
        Log::Error(shown, ": ", why);
        return nullptr;
    }
    return Undecoded(path, file, pcm->sampleRate, pcm->channels, frames, false);
}

std::shared_ptr<AudioClip> AudioClip::LoadVorbis(const std::string& path, const std::filesystem::path& file) {
    std::string shown = path + ".ogg";
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(file, bytes)) {
        Log::Error(shown, ": cannot read the clip file");
        return nullptr;
    }
    std::string why;
    auto info = ReadVorbisInfo(bytes, why);
    if (!info) {
        Log::Error(shown, ": ", why);
        return nullptr;
    }
    return Undecoded(path, file, info->sampleRate, info->channels, info->frames, true);
}

std::shared_ptr<AudioClip> AudioClip::Undecoded(const std::string& path, const std::filesystem::path& file, int frequency,
                                                int channels, std::size_t frames, bool isStreamed) {
    auto clip = FromPcm16(path.substr(path.find_last_of('/') + 1), frequency, channels, {});
    clip->SetResourcePath(path);
    clip->file = file;
    clip->frames = frames;
    clip->isDecoded = false;
    clip->isStreamed = isStreamed;
    return clip;
}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
    if (!isStreamed) return nullptr;
    std::vector<std::uint8_t> bytes;
    std::string why = "cannot read the clip file";
    std::unique_ptr<AudioStream> stream;
    if (ReadWholeFile(file, bytes)) {
        // The file must still be the one whose format and length the clip took.
        auto info = ReadVorbisInfo(bytes, why);
        if (info && (info->sampleRate != frequency || info->channels != channels || info->frames != frames))
            why = "the file changed since it was loaded";
        else if (info)
            stream = OpenVorbisStream(std::move(bytes), frames, why);
    }
    if (!stream && !isStreamFailureReported) {
        isStreamFailureReported = true;
        Log::Error(ResourcePath(), ".ogg: ", why, "; the clip plays silence");
    }
    return stream;
}

void AudioClip::ReleaseSamples() const {
    if (file.empty() || !isDecoded || samples.empty()) return;
    frames = samples.size() / static_cast<std::size_t>(channels);
    samples = {};
    isDecoded = false;
}

void AudioClip::Decode() const {
    if (isStreamed) return; // never held whole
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
