#include "engine/audio/vorbis/VorbisFile.h"

#include <algorithm>
#include <cstring>

// The decoder's implementation comes from libstb on the desktop and from
// web/StbVorbisImplementation.cpp in the browser build.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

constexpr std::size_t PAGE_HEADER_BYTES = 27;

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::int64_t Le64(const std::uint8_t* p) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

class VorbisStream final : public AudioStream {
public:
    VorbisStream(std::vector<std::uint8_t> file, stb_vorbis* decoder, int channels, std::size_t frames)
        : file(std::move(file)), decoder(decoder), channels(channels), frames(frames) {}
    ~VorbisStream() override { stb_vorbis_close(decoder); }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int Channels() const override { return channels; }

    int Read(std::int16_t* out, int count) override {
        if (isFailed || count <= 0 || position >= frames) return 0;
        int wanted = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), frames - position));
        int got = stb_vorbis_get_samples_short_interleaved(decoder, channels, out, wanted * channels);
        position += static_cast<std::size_t>(got);
        return got;
    }

    bool Rewind() override {
        position = 0;
        isFailed = !stb_vorbis_seek_start(decoder);
        return !isFailed;
    }

    bool Seek(long long frame) override {
        if (frame <= 0) return Rewind();
        position = std::min(static_cast<std::size_t>(frame), frames);
        isFailed = !stb_vorbis_seek(decoder, static_cast<unsigned>(position));
        return !isFailed;
    }

private:
    std::vector<std::uint8_t> file;  // the decoder reads from it
    stb_vorbis* decoder;
    int channels;
    std::size_t frames;
    std::size_t position = 0;
    bool isFailed = false;
};

} // namespace

std::optional<VorbisInfo> ReadVorbisInfo(const std::vector<std::uint8_t>& bytes, std::string& why) {
    VorbisInfo info;
    std::uint32_t serial = 0;
    std::int64_t lastGranule = -1;
    bool isFirst = true;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t* page = bytes.data() + at;
        std::size_t left = bytes.size() - at;
        if (left >= 4 && (std::memcmp(page, "OggS", 4) != 0 || (left > 4 && page[4] != 0))) {
            why = isFirst ? "not an Ogg file" : "the Ogg pages are damaged";
            return std::nullopt;
        }
        if (left < PAGE_HEADER_BYTES) {
            why = isFirst ? "not an Ogg file" : "the file ends inside an Ogg page";
            return std::nullopt;
        }
        std::size_t segments = page[26];
        if (left < PAGE_HEADER_BYTES + segments) {
            why = "the file ends inside an Ogg page";
            return std::nullopt;
        }
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += page[PAGE_HEADER_BYTES + i];
        std::size_t size = PAGE_HEADER_BYTES + segments + body;
        if (left < size) {
            why = "the file ends inside an Ogg page";
            return std::nullopt;
        }
        if (isFirst) {
            // The identification header: packet type 1, "vorbis", version, channels, rate.
            const std::uint8_t* packet = page + PAGE_HEADER_BYTES + segments;
            if (body < 16 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) {
                why = "not an Ogg Vorbis file";
                return std::nullopt;
            }
            serial = Le32(page + 14);
            info.channels = packet[11];
            info.sampleRate = static_cast<int>(std::min<std::uint32_t>(Le32(packet + 12), 0x7fffffff));
            isFirst = false;
        } else if (Le32(page + 14) == serial) {
            std::int64_t granule = Le64(page + 6);
            if (granule >= 0) lastGranule = granule;  // -1: no packet ends on this page
        }
        at += size;
    }
    if (isFirst) {
        why = "the file is empty";
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > 2) {
        why = std::to_string(info.channels) + " channels (mono and stereo are played)";
        return std::nullopt;
    }
    if (info.sampleRate <= 0) {
        why = "a sample rate of 0";
        return std::nullopt;
    }
    info.frames = lastGranule > 0 ? static_cast<std::size_t>(lastGranule) : 0;
    return info;
}

std::unique_ptr<AudioStream> OpenVorbisStream(std::vector<std::uint8_t> bytes, std::size_t frames, std::string& why) {
    int error = 0;
    stb_vorbis* decoder = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!decoder) {
        why = "the Vorbis decoder refuses the file (error " + std::to_string(error) + ")";
        return nullptr;
    }
    int channels = stb_vorbis_get_info(decoder).channels;
    if (channels < 1 || channels > 2) {
        stb_vorbis_close(decoder);
        why = std::to_string(channels) + " channels (mono and stereo are played)";
        return nullptr;
    }
    return std::make_unique<VorbisStream>(std::move(bytes), decoder, channels, frames);
}

} // namespace engine
