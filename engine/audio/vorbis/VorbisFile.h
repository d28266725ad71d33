#pragma once
// Ogg Vorbis files: the format and length from the pages alone (cheap: no decoder
// is set up, so listing clips at start-up costs a file read), and a stream that
// decodes as it is read (stb_vorbis).
//
//   std::string why;
//   auto info = ReadVorbisInfo(bytes, why);            // nullopt: `why` says what is wrong
//   auto stream = OpenVorbisStream(std::move(bytes), info->frames, why);
//
// Mono and stereo only. The length is the last page's granule position, which is
// where the encoder says the audio ends (it trims the final block's padding).
//
// ReadVorbisInfo checks all that the decoder will trust before it is handed the
// file: every page framed and whole, one logical stream, the identification header
// (version, channels, a sample rate of 1 Hz to 384 kHz, block sizes, framing), the
// comment header (the vendor string, the count and every comment within the
// packet) and the start of the setup header; and a length that the audio packets
// can give (a length of 0 or 1 in a long file would play silence). The decoder
// checks the rest of the setup header, allocating only from the stream's own
// arena, so a file it refuses leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioStream.h"

namespace engine {

struct VorbisInfo {
    int sampleRate = 0;
    int channels = 0;
    std::size_t frames = 0; ///< samples per channel
};

std::optional<VorbisInfo> ReadVorbisInfo(const std::vector<std::uint8_t>& bytes, std::string& why);

/// A decoder over the file's bytes, which it keeps (compressed) while it lives;
/// it reads at most `frames` frames before it ends. Null when the decoder refuses
/// the file (`why` says why).
std::unique_ptr<AudioStream> OpenVorbisStream(std::vector<std::uint8_t> bytes, std::size_t frames, std::string& why);

} // namespace engine
