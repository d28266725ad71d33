#include "engine/audio/vorbis/VorbisFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// The decoder's implementation comes from libstb on the desktop and from
// web/StbVorbisImplementation.cpp in the browser build.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

constexpr std::size_t PAGE_HEADER_BYTES = 27;
constexpr std::size_t IDENTIFICATION_BYTES = 30;
constexpr std::uint8_t PAGE_CONTINUED = 1, PAGE_FIRST = 2, PAGE_LAST = 4;
// A decoder of the game's music takes about 170 KB (its codebooks, mostly); a
// setup that needs more than the cap is not one an encoder makes for mono or stereo.
constexpr std::size_t FIRST_ARENA_BYTES = 256 * 1024;
constexpr std::size_t MAX_ARENA_BYTES = 64 * 1024 * 1024;
constexpr std::uint32_t MAX_SAMPLE_RATE = 384000; // as for WAV files

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}
std::int64_t Le64(const std::uint8_t* p) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

/// The comment header: type 3, "vorbis", a vendor string, a count of comments,
/// each a length and its bytes, then the framing bit; every length within the packet.
bool CommentHeaderIsWhole(const std::vector<std::uint8_t>& packet) {
    std::size_t size = packet.size(), at = 7;
    if (size < at || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0) return false;
    auto skipString = [&]() {
        if (size - at < 4) return false;
        std::uint32_t length = Le32(packet.data() + at);
        at += 4;
        if (length > size - at) return false;
        at += length;
        return true;
    };
    if (!skipString() || size - at < 4) return false;
    std::uint32_t count = Le32(packet.data() + at);
    at += 4;
    if (count > (size - at) / 4) return false;
    for (std::uint32_t i = 0; i < count; ++i)
        if (!skipString()) return false;
    return at < size && (packet[at] & 1);
}

/// A decoded sample, -1..1 nominally, as 16 bits: rounded, clamped, NaN as silence.
std::int16_t ToSample(float value) {
    if (!(value == value)) return 0;
    float scaled = std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
    return static_cast<std::int16_t>(std::lrint(scaled));
}

constexpr int SKIP_BLOCK_FRAMES = 4096;

/// Where a decoder keeps its tables and scratch space.
struct Arena {
    explicit Arena(std::size_t size) : bytes(new char[size]) {}
    std::unique_ptr<char[]> bytes;
};

/// Bits of a packet, least significant first, as Vorbis packs them.
class BitReader {
public:
    explicit BitReader(const std::vector<std::uint8_t>& packet, std::size_t fromByte) : bytes(packet), at(fromByte * 8) {}
    /// `count` (at most 32) bits; false past the end of the packet.
    bool Read(int count, std::uint32_t& value) {
        if (static_cast<std::uint64_t>(count) > BitsLeft()) return false;
        value = 0;
        for (int i = 0; i < count; ++i, ++at) value |= static_cast<std::uint32_t>((bytes[at / 8] >> (at % 8)) & 1u) << i;
        return true;
    }
    bool Skip(std::uint64_t count) {
        if (count > BitsLeft()) return false;
        at += count;
        return true;
    }
    std::uint64_t BitsLeft() const { return static_cast<std::uint64_t>(bytes.size()) * 8 - at; }

private:
    const std::vector<std::uint8_t>& bytes;
    std::uint64_t at;
};

int BitsFor(std::uint32_t value) { // the Vorbis format's ilog: the bits of the highest set bit, 0 for 0
    int bits = 0;
    for (; value; value >>= 1) ++bits;
    return bits;
}

/// `base` to the power `exponent`, or `cap` + 1 when that is more than `cap`.
std::uint64_t PowerUpTo(std::uint64_t base, std::uint32_t exponent, std::uint64_t cap) {
    std::uint64_t result = 1;
    for (std::uint32_t i = 0; i < exponent; ++i) {
        if (base != 0 && result > cap / base) return cap + 1;
        result *= base;
        if (base <= 1) break; // 0 or 1 from here on
    }
    return exponent == 0 ? 1 : result;
}

/// The setup header's codebooks, which come first in it: each within the packet,
/// and none whose lookup table the decoder would size with values out of the
/// range of its int arithmetic (a vector of many dimensions over few entries).
/// The rest of the setup header (floors, residues, mappings, modes) refers to them
/// by number and is left to the decoder.
bool CodebooksAreWhole(const std::vector<std::uint8_t>& setup) {
    BitReader bits(setup, 7);
    std::uint32_t count = 0;
    if (!bits.Read(8, count)) return false;
    for (std::uint32_t book = 0; book <= count; ++book) {
        std::uint32_t sync = 0, dimensions = 0, entries = 0, ordered = 0, sparse = 0, type = 0;
        if (!bits.Read(24, sync) || sync != 0x564342 || !bits.Read(16, dimensions) || !bits.Read(24, entries) ||
            !bits.Read(1, ordered))
            return false;
        if (dimensions == 0 && entries != 0) return false;
        if (ordered) {
            std::uint32_t length = 0;
            if (!bits.Read(5, length)) return false;
            for (std::uint32_t entry = 0, run = 0; entry < entries; entry += run, ++length) {
                if (!bits.Read(BitsFor(entries - entry), run) || run > entries - entry || length + 1 >= 32) return false;
            }
        } else {
            if (!bits.Read(1, sparse)) return false;
            for (std::uint32_t entry = 0; entry < entries; ++entry) {
                std::uint32_t present = 1, length = 0;
                if (sparse && !bits.Read(1, present)) return false;
                if (present && (!bits.Read(5, length) || length + 1 == 32)) return false;
            }
        }
        if (!bits.Read(4, type) || type > 2) return false;
        if (type == 0) continue;
        std::uint32_t minimum = 0, delta = 0, valueBits = 0, sequence = 0;
        if (!bits.Read(32, minimum) || !bits.Read(32, delta) || !bits.Read(4, valueBits) || !bits.Read(1, sequence)) return false;
        std::uint64_t values = 0;
        constexpr std::uint64_t INT_LIMIT = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        if (type == 1) {
            // The largest r with r^dimensions <= entries; the decoder also works out (r + 1)^dimensions.
            auto r = static_cast<std::uint64_t>(std::floor(std::pow(static_cast<double>(entries), 1.0 / dimensions)));
            while (r > 0 && PowerUpTo(r, dimensions, entries) > entries) --r;
            while (PowerUpTo(r + 1, dimensions, entries) <= entries) ++r;
            if (PowerUpTo(r + 1, dimensions, INT_LIMIT) > INT_LIMIT) return false;
            values = r;
        } else {
            values = static_cast<std::uint64_t>(entries) * dimensions;
        }
        if (values == 0 || !bits.Skip(values * (valueBits + 1))) return false;
    }
    return true;
}

class VorbisStream final : public AudioStream {
public:
    VorbisStream(std::vector<std::uint8_t> file, std::unique_ptr<Arena> arena, stb_vorbis* decoder, int channels,
                 std::size_t frames)
        : file(std::move(file)), arena(std::move(arena)), decoder(decoder), channels(channels), frames(frames) {}
    ~VorbisStream() override { stb_vorbis_close(decoder); }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int Channels() const override { return channels; }

    int Read(std::int16_t* out, int count) override {
        if (isFailed || count <= 0 || position >= frames) return 0;
        int wanted = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), frames - position));
        // Decoded as float and converted here: the decoder's own conversion overflows
        // its int arithmetic on the wild values a damaged packet can decode to.
        decoded.resize(static_cast<std::size_t>(wanted) * static_cast<std::size_t>(channels));
        int got = stb_vorbis_get_samples_float_interleaved(decoder, channels, decoded.data(), wanted * channels);
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) * static_cast<std::size_t>(channels); ++i)
            out[i] = ToSample(decoded[i]);
        position += static_cast<std::size_t>(got);
        return got;
    }

    bool Rewind() override {
        position = 0;
        isFailed = !stb_vorbis_seek_start(decoder);
        return !isFailed;
    }

    bool Seek(long long frame) override {
        // From the start, decoding what comes before: the decoder's own seek searches
        // the pages by their granule positions and stops on assertions (or worse,
        // where they are compiled out) when a damaged file gives it wrong ones.
        // Seeks are rare (a loop turned off mid-play, a virtual voice heard again).
        if (!Rewind()) return false;
        std::size_t target = std::min(static_cast<std::size_t>(std::max(frame, 0LL)), frames);
        decoded.resize(static_cast<std::size_t>(SKIP_BLOCK_FRAMES) * static_cast<std::size_t>(channels));
        while (position < target) {
            int wanted = static_cast<int>(std::min<std::size_t>(SKIP_BLOCK_FRAMES, target - position));
            int got = stb_vorbis_get_samples_float_interleaved(decoder, channels, decoded.data(), wanted * channels);
            if (got <= 0) break; // the audio ends early: reads give nothing more
            position += static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    std::vector<std::uint8_t> file; // the decoder reads from it
    std::unique_ptr<Arena> arena;   // and allocates from it
    stb_vorbis* decoder;
    std::vector<float> decoded; // one read's worth, reused
    int channels;
    std::size_t frames;
    std::size_t position = 0;
    bool isFailed = false;
};

} // namespace

std::optional<VorbisInfo> ReadVorbisInfo(const std::vector<std::uint8_t>& bytes, std::string& why) {
    // Every page is framed and complete, and the three header packets are whole and
    // well formed, before the decoder sees the file: its header code trusts the
    // lengths it reads (a comment count beyond the packet frees pointers it never
    // set), so nothing it reads may point past the packet.
    VorbisInfo info;
    std::uint32_t serial = 0;
    std::int64_t lastGranule = -1;
    bool isFirst = true;
    std::vector<std::vector<std::uint8_t>> headers; // identification, comment, setup
    std::vector<std::uint8_t> packet;               // being put together from segments
    bool isPacketOpen = false;
    std::size_t packetBytes = 0;
    std::size_t audioPackets = 0; // complete, not empty
    int shortBlock = 0, longBlock = 0;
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
        const std::uint8_t* lacing = page + PAGE_HEADER_BYTES;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += lacing[i];
        std::size_t size = PAGE_HEADER_BYTES + segments + body;
        if (left < size) {
            why = "the file ends inside an Ogg page";
            return std::nullopt;
        }
        const std::uint8_t flags = page[5];
        const std::uint8_t* data = lacing + segments;
        if (isFirst) {
            // The identification header, alone on the first page: packet type 1,
            // "vorbis", version, channels, rate, bitrates, block sizes, framing bit.
            if (segments != 1 || body != IDENTIFICATION_BYTES || data[0] != 1 || std::memcmp(data + 1, "vorbis", 6) != 0) {
                why = "not an Ogg Vorbis file";
                return std::nullopt;
            }
            if ((flags & (PAGE_CONTINUED | PAGE_LAST)) || !(flags & PAGE_FIRST) || Le32(data + 7) != 0 || !(data[29] & 1)) {
                why = "the Vorbis identification header is damaged";
                return std::nullopt;
            }
            serial = Le32(page + 14);
            info.channels = data[11];
            std::uint32_t rate = Le32(data + 12);
            if (rate < 1 || rate > MAX_SAMPLE_RATE) {
                why = "unsupported sample rate " + std::to_string(rate);
                return std::nullopt;
            }
            info.sampleRate = static_cast<int>(rate);
            int shortLog = data[28] & 15, longLog = data[28] >> 4;
            if (shortLog < 6 || longLog > 13 || shortLog > longLog) {
                why = "the Vorbis identification header is damaged (block sizes)";
                return std::nullopt;
            }
            shortBlock = 1 << shortLog;
            longBlock = 1 << longLog;
            if (info.channels < 1 || info.channels > 2) {
                why = std::to_string(info.channels) + " channels (mono and stereo are played)";
                return std::nullopt;
            }
            headers.emplace_back(data, data + body);
            isFirst = false;
            at += size;
            continue;
        }
        if (Le32(page + 14) != serial) {
            why = "more than one logical stream (one Vorbis stream per file is played)";
            return std::nullopt;
        }
        if (((flags & PAGE_CONTINUED) != 0) != isPacketOpen) {
            why = "the Ogg pages are damaged (a packet is cut short)";
            return std::nullopt;
        }
        std::size_t offset = 0;
        for (std::size_t i = 0; i < segments; ++i) {
            std::size_t length = lacing[i];
            if (headers.size() < 3) packet.insert(packet.end(), data + offset, data + offset + length);
            offset += length;
            packetBytes += length;
            isPacketOpen = length == 255; // a segment of 255 bytes: the packet goes on
            if (isPacketOpen) continue;
            if (headers.size() < 3) {
                headers.push_back(std::move(packet));
                packet.clear();
            } else if (packetBytes > 0) {
                ++audioPackets;
            }
            packetBytes = 0;
        }
        std::int64_t granule = Le64(page + 6);
        if (granule >= 0) lastGranule = granule; // -1: no packet ends on this page
        at += size;
    }
    if (isFirst) {
        why = "the file is empty";
        return std::nullopt;
    }
    if (headers.size() < 3) {
        why = "the file ends inside the Vorbis headers";
        return std::nullopt;
    }
    if (!CommentHeaderIsWhole(headers[1])) {
        why = "the Vorbis comment header is damaged";
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& setup = headers[2];
    // The setup header ends with a framing bit set, so its last byte is never 0.
    if (setup.size() < 8 || setup[0] != 5 || std::memcmp(setup.data() + 1, "vorbis", 6) != 0 || setup.back() == 0 ||
        !CodebooksAreWhole(setup)) {
        why = "the Vorbis setup header is damaged";
        return std::nullopt;
    }
    if (audioPackets < 2) {
        why = "no audio"; // the first audio packet only primes the decoder
        return std::nullopt;
    }
    // The first audio packet gives no samples; each later one gives between half a
    // short and half a long block, and the end may trim only the last packet's. A
    // length outside that is not this file's (0 or 1 would play silence).
    const std::uint64_t atLeast = static_cast<std::uint64_t>(audioPackets - 2) * static_cast<std::uint64_t>(shortBlock / 2) + 1;
    const std::uint64_t atMost = static_cast<std::uint64_t>(audioPackets - 1) * static_cast<std::uint64_t>(longBlock / 2);
    if (lastGranule < 0 || static_cast<std::uint64_t>(lastGranule) < atLeast ||
        static_cast<std::uint64_t>(lastGranule) > atMost) {
        why = "the length the pages give (" + std::to_string(lastGranule) + " samples) does not fit the audio (" +
              std::to_string(atLeast) + " to " + std::to_string(atMost) + ")";
        return std::nullopt;
    }
    if (lastGranule > std::numeric_limits<int>::max()) {
        why = "too long (" + std::to_string(lastGranule) + " samples)";
        return std::nullopt;
    }
    info.frames = static_cast<std::size_t>(lastGranule);
    return info;
}

std::unique_ptr<AudioStream> OpenVorbisStream(std::vector<std::uint8_t> bytes, std::size_t frames, std::string& why) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        why = "the file is too large for the Vorbis decoder";
        return nullptr;
    }
    // The decoder allocates only from an arena of ours, grown until its setup fits:
    // a refused open frees nothing of its own and leaves nothing behind.
    for (std::size_t arenaBytes = FIRST_ARENA_BYTES; arenaBytes <= MAX_ARENA_BYTES; arenaBytes *= 2) {
        auto arena = std::make_unique<Arena>(arenaBytes);
        stb_vorbis_alloc alloc{arena->bytes.get(), static_cast<int>(arenaBytes)};
        int error = 0;
        stb_vorbis* decoder = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
        if (!decoder && error == VORBIS_outofmem) continue;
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
        return std::make_unique<VorbisStream>(std::move(bytes), std::move(arena), decoder, channels, frames);
    }
    why = "the Vorbis decoder needs more than " + std::to_string(MAX_ARENA_BYTES >> 20) + " MB for the file";
    return nullptr;
}

} // namespace engine
