#include "engine/audio/WavFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int HEADER_BYTES = 44;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

std::int16_t FromFloat(double x) {
    if (!(x == x)) return 0; // NaN
    x = std::clamp(x, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(x * 32767.0));
}

void FillHeader(std::uint8_t* h, int rate, int channels, std::size_t frames) {
    std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * static_cast<std::size_t>(channels) * 2);
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, FORMAT_PCM);
    Put16(h + 22, static_cast<std::uint32_t>(channels));
    Put32(h + 24, static_cast<std::uint32_t>(rate));
    Put32(h + 28, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(h + 32, static_cast<std::uint32_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

/// The header is always read and checked; `frames` receives the frame count the
/// samples have, and the samples themselves are decoded only `withSamples`.
std::optional<PcmData> Decode(const std::vector<std::uint8_t>& bytes, bool withSamples, std::size_t& frames, std::string& why) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        why = "not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    const std::uint8_t* fmt = nullptr;
    std::uint32_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        std::uint32_t size = U32(chunk + 4);
        std::size_t available = bytes.size() - (pos + 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size > available) break;
            fmt = chunk + 8;
            fmtSize = size;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min<std::size_t>(size, available);
            if (fmt) break;
        }
        if (size > available) break;
        pos += 8 + static_cast<std::size_t>(size) + (size & 1u); // chunks are padded to even sizes
    }
    if (!fmt || fmtSize < 16) {
        why = "no format chunk";
        return std::nullopt;
    }
    if (!data) {
        why = "no data chunk";
        return std::nullopt;
    }
    std::uint16_t format = U16(fmt);
    int channels = U16(fmt + 2);
    std::uint32_t rate = U32(fmt + 4);
    int blockAlign = U16(fmt + 12);
    int bits = U16(fmt + 14);
    if (format == FORMAT_EXTENSIBLE) {
        if (fmtSize < 40) {
            why = "extensible format chunk too short";
            return std::nullopt;
        }
        format = U16(fmt + 24); // the sub-format GUID begins with the plain format code
    }
    bool isInteger = format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool isFloat = format == FORMAT_FLOAT && (bits == 32 || bits == 64);
    if (!isInteger && !isFloat) {
        why = "unsupported encoding (format code " + std::to_string(format) + ", " + std::to_string(bits) +
              " bits); integer PCM of 8/16/24/32 bits and 32/64-bit float are decoded";
        return std::nullopt;
    }
    if (channels != 1 && channels != 2) {
        why = "unsupported channel count " + std::to_string(channels) + " (mono and stereo are decoded)";
        return std::nullopt;
    }
    if (rate < 1 || rate > 384000) {
        why = "unsupported sample rate " + std::to_string(rate);
        return std::nullopt;
    }
    int bytesPerSample = bits / 8;
    if (blockAlign != bytesPerSample * channels) {
        why = "inconsistent block size " + std::to_string(blockAlign);
        return std::nullopt;
    }

    PcmData pcm;
    pcm.sampleRate = static_cast<int>(rate);
    pcm.channels = channels;
    std::size_t count = dataSize / static_cast<std::size_t>(blockAlign) * static_cast<std::size_t>(channels);
    if (count == 0) {
        why = dataSize == 0 ? "the data chunk is empty" : "the data chunk holds less than one frame";
        return std::nullopt;
    }
    frames = count / static_cast<std::size_t>(channels);
    if (!withSamples) return pcm;
    pcm.samples.resize(count);
    const std::uint8_t* p = data;
    // 16-bit integer PCM is stored as it is wanted (little-endian samples on a
    // little-endian machine): one copy instead of a loop over every sample.
    if (!isFloat && bits == 16 && std::endian::native == std::endian::little) {
        if (count) std::memcpy(pcm.samples.data(), p, count * sizeof(std::int16_t));
        return pcm;
    }
    for (std::size_t i = 0; i < count; ++i, p += bytesPerSample) {
        std::int16_t s = 0;
        if (isFloat && bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            s = FromFloat(f);
        } else if (isFloat) {
            double d;
            std::memcpy(&d, p, 8);
            s = FromFloat(d);
        } else if (bits == 8) {
            s = static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
        } else {
            // Little-endian signed: the two most significant bytes make the 16-bit sample.
            s = static_cast<std::int16_t>(U16(p + bytesPerSample - 2));
        }
        pcm.samples[i] = s;
    }
    return pcm;
}

} // namespace

std::optional<PcmData> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string& why) {
    std::size_t frames = 0;
    return Decode(bytes, true, frames, why);
}

std::optional<PcmData> DecodeWavHeader(const std::vector<std::uint8_t>& bytes, std::size_t& frames, std::string& why) {
    return Decode(bytes, false, frames, why);
}

std::vector<std::uint8_t> EncodeWav(const PcmData& pcm) {
    std::size_t frames = pcm.Frames();
    std::vector<std::uint8_t> bytes(HEADER_BYTES + frames * static_cast<std::size_t>(pcm.channels) * 2);
    FillHeader(bytes.data(), pcm.sampleRate, pcm.channels, frames);
    std::uint8_t* p = bytes.data() + HEADER_BYTES;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(pcm.channels); ++i, p += 2)
        Put16(p, static_cast<std::uint16_t>(pcm.samples[i]));
    return bytes;
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::filesystem::path& file, int sampleRate, int channels, std::string& why) {
    Close();
    out.open(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        why = "cannot write \"" + file.string() + "\"";
        return false;
    }
    rate = sampleRate;
    channelCount = channels;
    frames = framesAtLastPatch = 0;
    isFailed = false;
    std::uint8_t header[HEADER_BYTES];
    FillHeader(header, rate, channelCount, 0);
    out.write(reinterpret_cast<const char*>(header), HEADER_BYTES);
    return static_cast<bool>(out);
}

void WavWriter::Append(const std::int16_t* samples, std::size_t frameCount) {
    if (!out.is_open()) return;
    std::vector<std::uint8_t> bytes(frameCount * static_cast<std::size_t>(channelCount) * 2);
    for (std::size_t i = 0; i < frameCount * static_cast<std::size_t>(channelCount); ++i)
        Put16(bytes.data() + 2 * i, static_cast<std::uint16_t>(samples[i]));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) isFailed = true;
    frames += frameCount;
    if (frames - framesAtLastPatch >= static_cast<std::size_t>(rate)) PatchHeader();
}

void WavWriter::PatchHeader() {
    framesAtLastPatch = frames;
    std::uint8_t header[HEADER_BYTES];
    FillHeader(header, rate, channelCount, frames);
    auto end = out.tellp();
    out.seekp(0);
    out.write(reinterpret_cast<const char*>(header), HEADER_BYTES);
    out.seekp(end);
    if (!out) isFailed = true;
}

bool WavWriter::Close() {
    if (!out.is_open()) return !isFailed;
    PatchHeader();
    out.close();
    if (out.fail()) isFailed = true;
    return !isFailed;
}

} // namespace engine
