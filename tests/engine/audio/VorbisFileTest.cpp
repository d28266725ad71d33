// Ogg Vorbis clips: the format and length come from the pages, the stream decodes
// exactly that length, loops without a gap or a repeated sample, and keeps the
// channels apart; damaged files are refused with a reason, at load or (for damage
// only the decoder sees) when first played, with one error.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/vorbis/VorbisFile.h"
#include "engine/data/Log.h"
#include "engine/resources/FileRead.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// 0.5 s of stereo at 22,050 Hz: a 441 Hz sine on the left, 882 Hz on the right.
const std::filesystem::path TONE = std::filesystem::path(TUMBLE_TESTS_DIR) / "engine" / "audio" / "data" / "tone-stereo.ogg";
constexpr std::size_t TONE_FRAMES = 11025;

std::vector<std::uint8_t> ToneBytes() {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(TONE, bytes)) << TONE;
    return bytes;
}

/// Rising zero crossings per second of one channel of interleaved stereo.
double Frequency(const std::vector<std::int16_t>& stereo, int channel, int rate) {
    int rising = 0;
    for (size_t i = 2 + channel; i < stereo.size(); i += 2) rising += stereo[i - 2] < 0 && stereo[i] >= 0;
    return rising / (static_cast<double>(stereo.size() / 2) / rate);
}

TEST(VorbisFile, TheStreamDecodesItsLengthLoopsSeamlesslyAndKeepsTheChannelsApart) {
    std::string why;
    auto bytes = ToneBytes();
    auto info = ReadVorbisInfo(bytes, why);
    ASSERT_TRUE(info) << why;
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->frames, TONE_FRAMES) << "the encoder's end, not the last block's padding";

    auto stream = OpenVorbisStream(bytes, info->frames, why);
    ASSERT_TRUE(stream) << why;
    ASSERT_EQ(stream->Channels(), 2);
    // Once through in blocks that do not divide the length: it ends exactly there.
    std::vector<std::int16_t> once, block(2 * 1000);
    for (int got; (got = stream->Read(block.data(), 1000)) > 0;) once.insert(once.end(), block.begin(), block.begin() + 2 * got);
    ASSERT_EQ(once.size(), 2 * TONE_FRAMES);
    EXPECT_EQ(stream->Read(block.data(), 1000), 0);
    EXPECT_NEAR(Frequency(once, 0, 22050), 441.0, 5.0) << "left";
    EXPECT_NEAR(Frequency(once, 1, 22050), 882.0, 5.0) << "right";

    // Looping: two and a half passes in full blocks, each pass the same samples as the first.
    ASSERT_TRUE(stream->Rewind());
    std::vector<std::int16_t> looped;
    while (looped.size() < 5 * TONE_FRAMES) {
        ASSERT_EQ(stream->ReadLooped(block.data(), 1000, true), 1000) << "a loop never comes up short";
        looped.insert(looped.end(), block.begin(), block.end());
    }
    EXPECT_TRUE(std::equal(once.begin(), once.end(), looped.begin())) << "the first pass";
    EXPECT_TRUE(std::equal(once.begin(), once.end(), looped.begin() + static_cast<long>(once.size()))) << "the second";
    EXPECT_TRUE(std::equal(looped.begin() + 2 * static_cast<long>(once.size()), looped.end(), once.begin())) << "the third";
    // Not looping: the rest of the clip and then nothing.
    ASSERT_TRUE(stream->Rewind());
    EXPECT_EQ(stream->ReadLooped(block.data(), 1000, false), 1000);
    int rest = 0;
    for (int got; (got = stream->ReadLooped(block.data(), 1000, false)) > 0;) rest += got;
    EXPECT_EQ(rest, static_cast<int>(TONE_FRAMES) - 1000);
}

TEST(VorbisFile, DamagedFilesAreRefusedWithTheReason) {
    const auto tone = ToneBytes();
    ASSERT_GT(tone.size(), 3710u);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    auto changed = [&](std::size_t at, const char* text) {
        auto b = tone;
        std::memcpy(b.data() + at, text, std::strlen(text));
        return b;
    };
    auto number = [&](std::size_t at, std::uint64_t value, int bytes) {
        auto b = tone;
        for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        return b;
    };
    // The comment header opens the second page (58 + 27 + 15 lacing values); the
    // setup header follows it on the same page; the last page starts at 3710.
    constexpr std::size_t COMMENT = 100, VENDOR_LENGTH = COMMENT + 7, LAST_PAGE = 3710;
    const std::size_t commentCount = VENDOR_LENGTH + 4 + (tone[VENDOR_LENGTH] | tone[VENDOR_LENGTH + 1] << 8);
    const std::size_t setup = COMMENT + tone[58 + 27]; // the comment packet's one lacing value is its length
    ASSERT_EQ(tone[commentCount], 0) << "no comments in the fixture";
    ASSERT_EQ(tone[setup], 5) << "the setup header";
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"a WAV file", changed(0, "RIFF"), "not an Ogg file"},
        {"cut inside a page", std::vector<std::uint8_t>(tone.begin(), tone.end() - 10), "ends inside an Ogg page"},
        {"cut inside a page header", std::vector<std::uint8_t>(tone.begin(), tone.begin() + 3720), "ends inside an Ogg page"},
        {"another codec", changed(28, "theora"), "not an Ogg Vorbis file"},
        {"a later page broken", changed(58, "Ogg!"), "damaged"},
        {"three channels", changed(28 + 11, "\x03"), "3 channels"},
        {"a sample rate of 2^32 - 1", number(28 + 12, 0xFFFFFFFFu, 4), "unsupported sample rate 4294967295"},
        {"a sample rate of 0", number(28 + 12, 0, 4), "unsupported sample rate 0"},
        {"block sizes out of range", number(28 + 28, 0x55, 1), "identification header is damaged"},
        {"no framing bit after the identification", number(28 + 29, 0, 1), "identification header is damaged"},
        {"1000 comments in a packet of 60 bytes", number(commentCount, 1000, 2), "comment header is damaged"},
        {"2^29 + 1 comments", number(commentCount, (1u << 29) + 1, 4), "comment header is damaged"},
        {"2^31 - 1 comments", number(commentCount, 0x7FFFFFFFu, 4), "comment header is damaged"},
        {"a vendor string past the packet", number(VENDOR_LENGTH, 1000, 4), "comment header is damaged"},
        {"a vendor length of 2^32 - 1", number(VENDOR_LENGTH, 0xFFFFFFFFu, 4), "comment header is damaged"},
        {"one comment whose length is past the packet", number(commentCount, 1, 4), "comment header is damaged"},
        {"the setup header of another type", number(setup, 4, 1), "setup header is damaged"},
        {"the first codebook without its sync pattern", number(setup + 8, 0, 3), "setup header is damaged"},

        {"the setup header cut off", std::vector<std::uint8_t>(tone.begin(), tone.begin() + 58 + 27 + 15 + 60 + 100),
         "ends inside an Ogg page"},
        {"a length of 0 samples", number(LAST_PAGE + 6, 0, 8), "does not fit the audio"},
        {"a length of 1 sample", number(LAST_PAGE + 6, 1, 8), "does not fit the audio"},
        {"a length far past the audio", number(LAST_PAGE + 6, 1ull << 40, 8), "does not fit the audio"},
        {"a page of another stream", number(LAST_PAGE + 14, 0x1234, 4), "more than one logical stream"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(ReadVorbisInfo(c.bytes, why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
    // One codebook of `dimensions` over 2 entries with a lookup table of type 1 in
    // place of the setup header's codebooks: the decoder works (r + 1)^dimensions
    // out in int, so 30 dimensions are taken and 31 are not.
    auto withCodebook = [&](std::uint32_t dimensions) {
        auto b = tone;
        std::size_t bit = (setup + 7) * 8;
        auto put = [&](std::uint64_t value, int count) {
            for (int i = 0; i < count; ++i, ++bit) {
                auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
                b[bit / 8] = static_cast<std::uint8_t>((value >> i & 1) ? b[bit / 8] | mask : b[bit / 8] & ~mask);
            }
        };
        put(0, 8); // one codebook
        put(0x564342, 24);
        put(dimensions, 16);
        put(2, 24);           // entries
        put(0, 2);            // not ordered, not sparse
        put(0, 5), put(0, 5); // two codewords of 1 bit
        put(1, 4);            // lookup type 1
        put(0, 32), put(0, 32), put(7, 4), put(0, 1);
        return b;
    };
    for (std::uint32_t dimensions : {30u, 31u}) {
        std::string why;
        auto info = ReadVorbisInfo(withCodebook(dimensions), why);
        EXPECT_EQ(info.has_value(), dimensions == 30) << dimensions << " dimensions: " << why;
    }

    // Codeword lengths in the first codebook that make no prefix code: the headers are
    // whole, and only the decoder finds the fault.
    auto broken = tone;
    broken[setup + 20] ^= 0xFF;
    std::string why;
    auto info = ReadVorbisInfo(broken, why);
    ASSERT_TRUE(info) << why;
    EXPECT_FALSE(OpenVorbisStream(broken, info->frames, why));
    EXPECT_NE(why.find("decoder refuses"), std::string::npos) << why;
}

// A clip loaded from .ogg is streamed: no samples held, a stream per Open; once its
// file goes bad it plays silence and says so once.
TEST(VorbisFile, ALoadedOggClipIsStreamedAndABadFileLaterPlaysSilenceWithOneError) {
    ::testsupport::TempDir dir;
    auto tone = ToneBytes();
    std::filesystem::create_directories(dir.Path() / "Sounds");
    std::filesystem::copy_file(TONE, dir.Path() / "Sounds" / "tone.ogg");
    auto root = Resources::Root();
    Resources::SetRoot(dir.Path());
    auto clip = AudioClip::LoadFromResources("Sounds/tone");
    Resources::SetRoot(root);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->SampleFrames(), static_cast<int>(TONE_FRAMES));
    EXPECT_NEAR(clip->Length(), 0.5, 1e-9);
    EXPECT_TRUE(clip->Samples().empty()) << "never decoded whole";
    auto a = clip->OpenStream(), b = clip->OpenStream();
    ASSERT_TRUE(a && b);
    std::int16_t first[2], second[2];
    a->Read(first, 1);
    b->Read(second, 1);
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0) << "each stream starts at the beginning";

    testsupport::WriteFile(dir.Path() / "Sounds" / "tone.ogg", "not any more");
    ScopedLogCapture log;
    EXPECT_FALSE(clip->OpenStream());
    EXPECT_FALSE(clip->OpenStream());
    EXPECT_EQ(log.Count(LogLevel::Error, "Sounds/tone.ogg"), 1);
    EXPECT_TRUE(a) << "a stream already open goes on from its own copy";
    EXPECT_EQ(a->Read(first, 1), 1);
}

} // namespace
