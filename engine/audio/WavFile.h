#pragma once
// WAV files: decoding into 16-bit PCM, and writing 16-bit PCM (whole or streamed).
//
//   std::string why;
//   auto pcm = DecodeWav(bytes, why);          // nullopt: `why` says what is wrong
//   WavWriter out;
//   if (out.Open("mix.wav", 44100, 2, why)) { out.Append(frames, count); out.Close(); }
//
// Decoded: integer PCM of 8, 16, 24 or 32 bits and 32- or 64-bit float, plain or
// in the extensible header, mono or stereo, 1 Hz to 384 kHz. Anything else is
// refused with a reason, as is a file without a whole frame of samples (it would
// play silence). A data chunk cut short by the end of the file yields the whole
// frames that are there.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PcmData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; ///< interleaved, channels per frame

    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

std::optional<PcmData> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string& why);
/// Reads and checks the header only, as DecodeWav would: `samples` stays empty and
/// `frames` receives the frame count the samples have.
std::optional<PcmData> DecodeWavHeader(const std::vector<std::uint8_t>& bytes, std::size_t& frames, std::string& why);

/// A complete 16-bit PCM WAV file.
std::vector<std::uint8_t> EncodeWav(const PcmData& pcm);

/// Writes a 16-bit PCM WAV file as samples arrive. The header's sizes are brought
/// up to date every second of audio and on Close, so an interrupted run still
/// leaves a readable file.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::filesystem::path& file, int sampleRate, int channels, std::string& why);
    bool IsOpen() const { return out.is_open(); }
    /// `frameCount` frames of interleaved samples.
    void Append(const std::int16_t* samples, std::size_t frameCount);
    /// Finishes the header and closes; false when a write failed on the way.
    bool Close();
    std::size_t FramesWritten() const { return frames; }

private:
    void PatchHeader();

    std::ofstream out;
    int rate = 0;
    int channelCount = 0;
    std::size_t frames = 0;
    std::size_t framesAtLastPatch = 0;
    bool isFailed = false;
};

} // namespace engine
