#pragma once
// AudioClip: sound as 16-bit PCM, shared by every source that plays it.
//
//   auto clip = Resources::Load<AudioClip>("Sounds/coin");      // Sounds/coin.wav
//   auto tone = AudioClip::FromPcm16("tone", 22050, 1, samples);  // made at run time
//
// Loading: a missing file gives null with nothing logged (the caller reports it, as
// for every resource); a file that cannot be read or is not a WAV we decode logs one
// error naming the file and why, and gives null. A loaded clip holds only its format
// and length: the samples are read from the file when first asked for (a game lists
// every clip at start-up and plays few of them; headless runs play none), and a file
// that can no longer be read then plays silence, with one error.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    /// `samples` interleaved, `channels` (1 or 2) per frame; `frequency` in Hz.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, int frequency, int channels,
                                                std::vector<std::int16_t> samples);
    /// The loader that Resources uses for "<path>.wav".
    static std::shared_ptr<AudioClip> LoadFromResources(const std::string& path);

    /// The file name without folder and extension for loaded clips.
    const std::string& Name() const { return name; }
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }
    /// Frames (samples per channel).
    int SampleFrames() const {
        if (!isDecoded) return static_cast<int>(frames);
        return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
    }
    /// Seconds.
    double Length() const { return frequency > 0 ? static_cast<double>(SampleFrames()) / frequency : 0.0; }
    /// Interleaved samples; a loaded clip reads them from its file on the first call.
    const std::vector<std::int16_t>& Samples() const {
        if (!isDecoded) Decode();
        return samples;
    }

private:
    AudioClip() = default;
    void Decode() const;

    std::string name;
    int frequency = 0;
    int channels = 1;
    // Filled on first use for loaded clips: a cache of the file, hence mutable.
    mutable std::vector<std::int16_t> samples;
    mutable bool isDecoded = true;
    std::filesystem::path file;  // where a loaded clip's samples are
    std::size_t frames = 0;      // as the header says, until decoded
};

} // namespace engine
