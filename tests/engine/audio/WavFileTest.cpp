// WAV decoding and writing: every encoding we accept gives the same 16-bit
// samples, everything else is refused with a reason, and the streamed writer's
// files read back.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/data/Log.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutText(std::vector<std::uint8_t>& b, const char* text) { b.insert(b.end(), text, text + std::strlen(text)); }

/// A WAV file of `frames` frames; `sample(i)` in -1..1 is written in the given encoding.
std::vector<std::uint8_t> MakeWav(int format, int bits, int channels, const std::vector<double>& values,
                                  bool extensible = false) {
    std::vector<std::uint8_t> data;
    for (double v : values) {
        if (format == 3 && bits == 32) {
            float f = static_cast<float>(v);
            std::uint32_t u;
            std::memcpy(&u, &f, 4);
            Put(data, u, 4);
        } else if (format == 3) {
            std::uint64_t u;
            std::memcpy(&u, &v, 8);
            Put(data, static_cast<std::uint32_t>(u), 4);
            Put(data, static_cast<std::uint32_t>(u >> 32), 4);
        } else if (bits == 8) {
            data.push_back(static_cast<std::uint8_t>(std::lround(v * 127.0) + 128));
        } else {
            long long full = std::llround(v * (std::pow(2.0, bits - 1) - 1));
            Put(data, static_cast<std::uint32_t>(full), bits / 8);
        }
    }
    std::vector<std::uint8_t> fmt;
    Put(fmt, extensible ? 0xFFFE : static_cast<std::uint32_t>(format), 2);
    Put(fmt, static_cast<std::uint32_t>(channels), 2);
    Put(fmt, 8000, 4);
    Put(fmt, static_cast<std::uint32_t>(8000 * channels * bits / 8), 4);
    Put(fmt, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(fmt, static_cast<std::uint32_t>(bits), 2);
    if (extensible) {
        Put(fmt, 22, 2);
        Put(fmt, static_cast<std::uint32_t>(bits), 2);
        Put(fmt, 0, 4);
        Put(fmt, static_cast<std::uint32_t>(format), 2);
        for (int i = 0; i < 14; ++i) fmt.push_back(0);
    }
    std::vector<std::uint8_t> file;
    PutText(file, "RIFF");
    Put(file, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + 4 + 8 + data.size()), 4);
    PutText(file, "WAVE");
    PutText(file, "fmt ");
    Put(file, static_cast<std::uint32_t>(fmt.size()), 4);
    file.insert(file.end(), fmt.begin(), fmt.end());
    PutText(file, "LIST"); // an odd-sized chunk before the data: padding must be skipped
    Put(file, 3, 4);
    PutText(file, "abc");
    file.push_back(0);
    PutText(file, "data");
    Put(file, static_cast<std::uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

const std::vector<double> VALUES = {0.0, 0.5, -0.5, 0.999, -0.999, 0.25};

TEST(WavFile, EveryAcceptedEncodingDecodesToTheSameSamples) {
    struct Case {
        const char* name;
        int format, bits;
        bool extensible;
        int tolerance; // 8-bit input has only 256 steps; wider integers are cut to their top 16 bits
    };
    const Case cases[] = {{"pcm8", 1, 8, false, 260},       {"pcm16", 1, 16, false, 1},         {"pcm24", 1, 24, false, 2},
                          {"pcm32", 1, 32, false, 2},       {"float32", 3, 32, false, 1},       {"float64", 3, 64, false, 1},
                          {"extensible16", 1, 16, true, 1}, {"extensibleFloat", 3, 32, true, 1}};
    for (const Case& c : cases) {
        for (int channels : {1, 2}) {
            std::string why;
            auto pcm = DecodeWav(MakeWav(c.format, c.bits, channels, VALUES, c.extensible), why);
            ASSERT_TRUE(pcm) << c.name << ": " << why;
            EXPECT_EQ(pcm->sampleRate, 8000) << c.name;
            EXPECT_EQ(pcm->channels, channels) << c.name;
            ASSERT_EQ(pcm->samples.size(), VALUES.size()) << c.name;
            EXPECT_EQ(pcm->Frames(), VALUES.size() / static_cast<size_t>(channels)) << c.name;
            for (size_t i = 0; i < VALUES.size(); ++i)
                EXPECT_NEAR(pcm->samples[i], VALUES[i] * 32767.0, c.tolerance) << c.name << " sample " << i;
        }
    }
}

TEST(WavFile, RefusesWhatItDoesNotDecodeWithAReason) {
    auto adpcm = MakeWav(2, 4, 1, {});
    auto surround = MakeWav(1, 16, 6, VALUES);
    auto pcm12 = MakeWav(1, 16, 1, VALUES);
    pcm12[34] = 12; // bits per sample
    auto noData = MakeWav(1, 16, 1, VALUES);
    noData.resize(noData.size() - VALUES.size() * 2 - 8);
    auto badBlock = MakeWav(1, 16, 1, VALUES);
    badBlock[32] = 3;
    auto emptyData = MakeWav(1, 16, 1, {}); // a data chunk of size 0: it would play silence
    auto partFrame = MakeWav(1, 16, 2, VALUES);
    partFrame.resize(partFrame.size() - VALUES.size() * 2 + 3); // 3 bytes of a 4-byte frame
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV file"},
        {adpcm, "unsupported encoding (format code 2"},
        {surround, "unsupported channel count 6"},
        {pcm12, "12 bits"},
        {noData, "no data chunk"},
        {badBlock, "inconsistent block size"},
        {emptyData, "the data chunk is empty"},
        {partFrame, "less than one frame"},
        {{}, "not a WAV file"}};
    for (auto& [bytes, expected] : cases) {
        std::string why;
        std::size_t frames = 0;
        EXPECT_FALSE(DecodeWav(bytes, why)) << expected;
        EXPECT_FALSE(DecodeWavHeader(bytes, frames, why)) << expected << ": the header alone, as a clip is loaded";
        EXPECT_NE(why.find(expected), std::string::npos) << why;
    }
}

TEST(WavFile, ADataChunkCutShortGivesTheWholeFramesThatAreThere) {
    auto bytes = MakeWav(1, 16, 2, VALUES); // 3 stereo frames
    bytes.resize(bytes.size() - 3);         // the last frame loses 3 of its 4 bytes
    std::string why;
    auto pcm = DecodeWav(bytes, why);
    ASSERT_TRUE(pcm) << why;
    EXPECT_EQ(pcm->Frames(), 2u);
}

TEST(WavFile, StreamedAndWholeFilesReadBack) {
    ::testsupport::TempDir dir;
    PcmData pcm;
    pcm.sampleRate = 44100;
    pcm.channels = 2;
    for (int i = 0; i < 44100 * 2 + 500; ++i) pcm.samples.push_back(static_cast<std::int16_t>(i * 37 % 65536 - 32768));

    WavWriter writer;
    std::string why;
    ASSERT_TRUE(writer.Open(dir.Path() / "streamed.wav", pcm.sampleRate, pcm.channels, why)) << why;
    // Uneven pieces, past the once-a-second header update.
    size_t frames = pcm.Frames(), done = 0;
    for (size_t piece = 1; done < frames; piece = piece * 3 + 1) {
        size_t n = std::min(piece, frames - done);
        writer.Append(pcm.samples.data() + done * 2, n);
        done += n;
    }
    EXPECT_EQ(writer.FramesWritten(), frames);
    ASSERT_TRUE(writer.Close());

    std::ifstream in(dir.Path() / "streamed.wav", std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, EncodeWav(pcm)) << "the streamed file equals the one written whole";
    auto back = DecodeWav(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->samples, pcm.samples);

    EXPECT_FALSE(writer.Open(dir.Path() / "no-such-folder" / "x.wav", 44100, 2, why));
    EXPECT_NE(why.find("cannot write"), std::string::npos);
}

// Loaded clips keep their format and length and read the samples on first use; a
// file gone by then plays silence with one error, and nothing is decoded twice.
TEST(WavFile, LoadedClipsReadTheirSamplesWhenFirstAskedFor) {
    ::testsupport::TempDir dir;
    auto bytes = MakeWav(1, 16, 2, VALUES); // 3 stereo frames
    std::filesystem::create_directories(dir.Path() / "Sounds");
    for (const char* name : {"kept", "gone"}) {
        std::ofstream out(dir.Path() / "Sounds" / (std::string(name) + ".wav"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string why;
    auto expected = DecodeWav(bytes, why);
    ASSERT_TRUE(expected) << why;
    std::size_t frames = 0;
    auto header = DecodeWavHeader(bytes, frames, why);
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->samples.empty());
    EXPECT_EQ(frames, 3u);

    auto root = Resources::Root();
    Resources::SetRoot(dir.Path());
    auto kept = AudioClip::LoadFromResources("Sounds/kept");
    auto gone = AudioClip::LoadFromResources("Sounds/gone");
    Resources::SetRoot(root);
    ASSERT_TRUE(kept && gone);
    EXPECT_EQ(kept->SampleFrames(), 3);
    EXPECT_EQ(kept->Channels(), 2);
    EXPECT_EQ(kept->Samples(), expected->samples);
    EXPECT_EQ(kept->SampleFrames(), 3);

    std::filesystem::remove(dir.Path() / "Sounds" / "gone.wav");
    ScopedLogCapture log;
    EXPECT_NEAR(gone->Length(), 3.0 / expected->sampleRate, 1e-12) << "the length needs no samples";
    EXPECT_TRUE(gone->Samples().empty());
    EXPECT_TRUE(gone->Samples().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "Sounds/gone.wav"), 1);
}

} // namespace
