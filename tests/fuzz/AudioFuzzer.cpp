// The sound readers: any bytes as a WAV file and as an Ogg Vorbis file, read as a
// clip is loaded and played (the decoder compiled in, under the sanitizers).
// Properties checked on every input:
// - a WAV header that is accepted decodes to exactly the frames it announced, in
//   a format a backend plays;
// - an Ogg file whose pages and headers are accepted either opens a decoder or is
//   refused with a reason; an open stream never gives more frames than asked or
//   than the clip's length, and seeking or rewinding it leaves it readable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioStream.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/vorbis/VorbisFile.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void ReadWav(const std::vector<std::uint8_t>& bytes) {
    std::string why;
    std::size_t frames = 0;
    auto header = engine::DecodeWavHeader(bytes, frames, why);
    auto whole = engine::DecodeWav(bytes, why);
    Require(header.has_value() == whole.has_value());
    if (!whole) {
        Require(!why.empty());
        return;
    }
    Require(whole->channels == 1 || whole->channels == 2);
    Require(whole->sampleRate > 0);
    Require(frames > 0 && whole->Frames() == frames);
}

/// At most this many frames are decoded per input, so that a long clip stays a quick run.
constexpr int MAX_DECODED_FRAMES = 1 << 13;

void ReadVorbis(const std::vector<std::uint8_t>& bytes) {
    std::string why;
    auto info = engine::ReadVorbisInfo(bytes, why);
    if (!info) {
        Require(!why.empty());
        return;
    }
    Require(info->channels == 1 || info->channels == 2);
    Require(info->sampleRate > 0 && info->frames > 0);
    auto stream = engine::OpenVorbisStream(bytes, info->frames, why);
    if (!stream) {
        Require(!why.empty());
        return;
    }
    Require(stream->Channels() == info->channels);
    std::vector<std::int16_t> block(2 * 1000);
    auto drain = [&](std::size_t from) {
        std::size_t read = from;
        for (int total = 0; total < MAX_DECODED_FRAMES;) {
            int got = stream->Read(block.data(), 1000);
            Require(got >= 0 && got <= 1000);
            if (got == 0) break;
            total += got;
            read += static_cast<std::size_t>(got);
        }
        Require(read <= info->frames);
    };
    drain(0);
    std::size_t middle = info->frames / 2;
    if (stream->Seek(static_cast<long long>(middle))) drain(middle);
    if (stream->Rewind()) drain(0);
    stream->ReadLooped(block.data(), 1000, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    ReadWav(bytes);
    ReadVorbis(bytes);
    return 0;
}
