#pragma once
// AudioClip: sound as 16-bit PCM, shared by every source that plays it.
//
//   auto clip = Resources::Load<AudioClip>("Sounds/coin");      // Sounds/coin.wav
//   auto song = Resources::Load<AudioClip>("Sounds/bgm1");      // Sounds/bgm1.ogg: streamed
//   auto tone = AudioClip::FromPcm16("tone", 22050, 1, samples);  // made at run time
//
// Two kinds. A WAV clip is decoded whole when first played (short sounds: a backend
// wants them in one buffer). An Ogg Vorbis clip is streamed: it is never decoded
// whole; each voice that plays it opens a stream and decodes a little ahead of
// what is heard, so music costs its compressed file and a decoder, not seconds
// of PCM.
//
// Loading: a missing file gives null with nothing logged (the caller reports it, as
// for every resource); a file that cannot be read or is not a WAV or Ogg Vorbis file
// we decode logs one error naming the file and why, and gives null. A loaded clip
// holds only its format and length: the samples are read from the file when first
// asked for (a game lists every clip at start-up and plays few of them; headless
// runs play none), and a file that can no longer be read then plays silence, with
// one error.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class AudioStream;

class AudioClip final : public Asset {
public:
    /// `samples` interleaved, `channels` (1 or 2) per frame; `frequency` in Hz.
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);
    /// The loader that Resources uses: "<path>.wav", else "<path>.ogg".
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
    /// Empty for a streamed clip (read it through OpenStream).
    const std::vector<std::int16_t>& Samples() const {
        if (!isDecoded) Decode();
        return samples;
    }
    /// Frees the samples of a loaded clip once a backend holds its own copy; they
    /// are read from the file again if asked for. Clips made at run time keep theirs.
    void ReleaseSamples() const;

    /// Decoded a piece at a time rather than held whole (loaded from Ogg Vorbis).
    bool IsStreamed() const { return isStreamed; }
    /// A decoder at the clip's first frame; null for a clip that is not streamed or
    /// whose file can no longer be read or decoded (one error says so, once).
    std::unique_ptr<AudioStream> OpenStream() const;

private:
    AudioClip() = default;
    void Decode() const;
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path, const std::filesystem::path& file);
    static std::shared_ptr<AudioClip> LoadVorbis(const std::string& path, const std::filesystem::path& file);
    /// A clip that knows its format and length from the file's header; its samples are read when played.
    static std::shared_ptr<AudioClip> Undecoded(const std::string& path, const std::filesystem::path& file, int frequency,
                                                int channels, std::size_t frames, bool isStreamed);

    std::string name;
    int frequency = 0;
    int channels = 1;
    // Filled on first use for loaded clips: a cache of the file, hence mutable.
    mutable std::vector<std::int16_t> samples;
    mutable bool isDecoded = true;
    std::filesystem::path file;     // where a loaded clip's samples are
    mutable std::size_t frames = 0; // as the header says, until decoded (always, when streamed)
    bool isStreamed = false;
    mutable bool isStreamFailureReported = false;
};

} // namespace engine
