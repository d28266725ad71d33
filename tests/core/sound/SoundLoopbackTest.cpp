// Through OpenAL Soft's loopback device: music started by the sound manager is in
// the rendered samples from its first frames, and after StopAllMusic the output
// is silent, exactly.
#include <fstream>
#include <iterator>

#include "SoundFixture.h"

namespace soundtest {
namespace {

using LoopbackTest = SoundTest;

std::shared_ptr<engine::AudioClip> Melody() {
    // Two seconds of a soft two-tone melody at 22,050 Hz.
    std::vector<std::int16_t> wave(44100);
    for (size_t i = 0; i < wave.size(); ++i) {
        double f = i < 22050 ? 330.0 : 440.0;
        wave[i] = static_cast<std::int16_t>(9000 * std::sin(6.283185307179586 * f * static_cast<double>(i) / 22050.0));
    }
    return engine::AudioClip::FromPcm16("melody", 22050, 1, std::move(wave));
}

/// RMS of frames [from, to) seconds of a stereo recording, and whether every sample there is 0.
std::pair<double, bool> Measure(const engine::PcmData& pcm, double from, double to) {
    size_t a = static_cast<size_t>(from * pcm.sampleRate) * 2,
           b = std::min(pcm.samples.size(), static_cast<size_t>(to * pcm.sampleRate) * 2);
    double sum = 0;
    bool silent = true;
    for (size_t i = a; i < b; ++i) {
        sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
        silent = silent && pcm.samples[i] == 0;
    }
    return {b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0, silent};
}

TEST_F(LoopbackTest, MusicIsInTheRenderedSamplesUntilItStopsAndSilenceFollows) {
    ::testsupport::TempDir out;
    engine::AudioSettings settings;
    settings.recordFile = out.Path() / "music.wav";
    StartWorld(settings);
    ASSERT_TRUE(audio->IsRecording());

    SoundManager::PlayMusic(Melody(), {.volume = 0.8f, .loop = true, .fadeInSeconds = 0.0f, .fadeOutSeconds = 0.0f});
    Frames(90, 1.0 / 60.0); // 1.5 s
    SoundManager::StopAllMusic();
    Frames(60, 1.0 / 60.0); // 1 s
    runtime.reset();
    audio.reset(); // closes the file

    std::ifstream in(settings.recordFile, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto pcm = engine::DecodeWav(bytes, why);
    ASSERT_TRUE(pcm) << why;
    EXPECT_EQ(pcm->Frames(), 44100u * 5 / 2) << "2.5 s at 44.1 kHz, to the sample";

    // 9000 peak × 0.8 level, a centred mono source spread over two channels.
    auto [startRms, startSilent] = Measure(*pcm, 0.05, 0.5);
    auto [laterRms, laterSilent] = Measure(*pcm, 1.0, 1.45);
    EXPECT_GT(startRms, 2500) << "audible from the start";
    EXPECT_GT(laterRms, 2500);
    EXPECT_FALSE(startSilent || laterSilent);
    auto [afterRms, afterSilent] = Measure(*pcm, 1.55, 2.5);
    EXPECT_TRUE(afterSilent) << "RMS after the stop: " << afterRms;
}

} // namespace
} // namespace soundtest
