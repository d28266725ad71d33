// The loopback recording: each frame renders exactly its real time worth of
// samples (also over uneven frames), sound where a source plays, exact silence
// while the application is paused and after the source stops, with a ramp of a
// few milliseconds at the pause and the resume.
#include <cmath>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr double TWO_PI = 6.283185307179586;

PcmData ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto pcm = DecodeWav(bytes, why);
    EXPECT_TRUE(pcm) << why;
    return pcm ? *pcm : PcmData{};
}

/// Largest absolute sample over frames [from, to) of a stereo recording.
int Peak(const PcmData& pcm, double fromSeconds, double toSeconds) {
    size_t from = static_cast<size_t>(fromSeconds * pcm.sampleRate) * 2;
    size_t to = std::min(pcm.samples.size(), static_cast<size_t>(toSeconds * pcm.sampleRate) * 2);
    int peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm.samples[i])));
    return peak;
}

/// Largest step between neighbouring samples of either channel over [from, to) seconds.
int LargestStep(const PcmData& pcm, double fromSeconds, double toSeconds) {
    size_t from = static_cast<size_t>(fromSeconds * pcm.sampleRate), to = static_cast<size_t>(toSeconds * pcm.sampleRate);
    int step = 0;
    for (size_t i = from + 1; i < to && 2 * i + 1 < pcm.samples.size(); ++i)
        for (size_t c = 0; c < 2; ++c) step = std::max(step, std::abs(pcm.samples[2 * i + c] - pcm.samples[2 * (i - 1) + c]));
    return step;
}

/// Frequency of the left channel over [from, to) seconds, from its rising zero crossings.
double Frequency(const PcmData& pcm, double fromSeconds, double toSeconds) {
    size_t from = static_cast<size_t>(fromSeconds * pcm.sampleRate), to = static_cast<size_t>(toSeconds * pcm.sampleRate);
    int rising = 0;
    for (size_t i = from + 1; i < to && 2 * i < pcm.samples.size(); ++i)
        rising += pcm.samples[2 * (i - 1)] < 0 && pcm.samples[2 * i] >= 0;
    return rising / (toSeconds - fromSeconds);
}

TEST(AudioRecording, AnApproachingSourceIsRecordedHigherByItsDopplerShift) {
    ::testsupport::TempDir dir;
    auto file = dir.Path() / "doppler.wav";
    {
        Runtime runtime;
        AudioSettings settings;
        settings.recordFile = file;
        auto audio = AudioSystem::Install(runtime, settings);
        ASSERT_TRUE(audio->IsRecording());
        runtime.GetScene().CreateGameObject("Ears").AddComponent<AudioListener>();
        std::vector<std::int16_t> wave(22050);
        for (size_t i = 0; i < wave.size(); ++i)
            wave[i] = static_cast<std::int16_t>(12000 * std::sin(i * TWO_PI * 441 / 22050.0));
        GameObject& siren = runtime.GetScene().CreateGameObject("Siren");
        siren.GetTransform().SetPosition({0, 0, 200});
        auto* source = siren.AddComponent<AudioSource>();
        source->SetClip(AudioClip::FromPcm16("tone", 22050, 1, wave));
        source->SetLoop(true);
        source->SetSpatialBlend(1.0f);
        source->SetMinDistance(1000.0f); // no attenuation: only the pitch changes
        source->Play();
        for (int i = 0; i < 50; ++i) runtime.RunFrame(0.01); // 0.5 s standing still
        for (int i = 0; i < 50; ++i) {                       // 0.5 s at a tenth of the speed of sound toward us
            siren.GetTransform().SetPosition(siren.GetTransform().Position() - glm::vec3(0, 0, 0.343f));
            runtime.RunFrame(0.01);
        }
    }
    PcmData pcm = ReadWav(file);
    ASSERT_EQ(pcm.channels, 2);
    double still = Frequency(pcm, 0.1, 0.5), moving = Frequency(pcm, 0.6, 1.0);
    EXPECT_NEAR(still, 441.0, 8.0);
    EXPECT_NEAR(moving, 441.0 * 343.0 / (343.0 - 34.3), 8.0) << "the pitch OpenAL was given carries the shift";
}

TEST(AudioRecording, FramesRenderTheirTimeExactlyAndSilenceIsExact) {
    ::testsupport::TempDir dir;
    auto file = dir.Path() / "mix.wav";
    const int rate = 44100;
    {
        Runtime runtime;
        AudioSettings settings;
        settings.recordFile = file;
        settings.recordSampleRate = rate;
        auto audio = AudioSystem::Install(runtime, settings);
        ASSERT_TRUE(audio->IsRecording());

        std::vector<std::int16_t> wave(22050);
        for (size_t i = 0; i < wave.size(); ++i)
            wave[i] = static_cast<std::int16_t>(12000 * std::sin(i * TWO_PI * 441 / 22050.0));
        auto* source = runtime.GetScene().CreateGameObject("Speaker").AddComponent<AudioSource>();
        source->SetClip(AudioClip::FromPcm16("tone", 22050, 1, wave));
        source->SetLoop(true);
        source->Play();
        // 0 .. 0.7 s: playing, in frames of uneven length (7 ms ... 19 ms).
        double elapsed = 0;
        for (int i = 0; elapsed < 0.7; ++i) {
            double dt = 0.007 + 0.004 * (i % 4);
            runtime.RunFrame(dt);
            elapsed += dt;
        }
        // Then 0.3 s with the application paused: silence, and the source does not move on.
        double position = source->Time();
        runtime.SetApplicationPaused(true);
        audio->SetPaused(true);
        for (int i = 0; i < 30; ++i, elapsed += 0.01) runtime.RunFrame(0.01);
        EXPECT_NEAR(source->Time(), position, 1e-6);
        EXPECT_TRUE(source->IsPlaying());
        runtime.SetApplicationPaused(false);
        audio->SetPaused(false);
        // 0.4 s more sound, then stopped for 0.5 s.
        for (int i = 0; i < 40; ++i, elapsed += 0.01) runtime.RunFrame(0.01);
        source->Stop();
        for (int i = 0; i < 50; ++i, elapsed += 0.01) runtime.RunFrame(0.01);

        audio.reset(); // finishes the file
        PcmData pcm = ReadWav(file);
        EXPECT_EQ(pcm.sampleRate, rate);
        EXPECT_EQ(pcm.channels, 2);
        EXPECT_EQ(static_cast<long long>(pcm.Frames()), std::llround(elapsed * rate)) << "no sample lost or added";

        double pausedFrom = elapsed - 1.2, pausedTo = elapsed - 0.9, stoppedAt = elapsed - 0.5;
        EXPECT_GT(Peak(pcm, 0.05, pausedFrom), 5000) << "the tone is in the recording";
        EXPECT_EQ(Peak(pcm, pausedFrom + 0.02, pausedTo), 0) << "paused: exact silence";
        EXPECT_GT(Peak(pcm, pausedTo + 0.05, stoppedAt), 5000) << "back after the pause";
        // The tone itself moves at most 12000 * 2pi * 441 / 44100 = 754 a sample: the
        // pause and the resume ramp the sound instead of cutting it (a click).
        EXPECT_LT(LargestStep(pcm, pausedFrom - 0.05, pausedFrom + 0.05), 1000) << "faded out";
        EXPECT_LT(LargestStep(pcm, pausedTo - 0.05, pausedTo + 0.05), 1000) << "faded in";
        EXPECT_LT(Peak(pcm, pausedFrom - 0.001, pausedFrom), 2000) << "down to near silence at the pause";
        EXPECT_EQ(Peak(pcm, stoppedAt + 0.02, elapsed), 0) << "stopped: exact silence";
    }
}

// A streamed clip on the loopback device: sound without a gap across its loop
// points and over a frame longer than its queue, the position wrapping with the
// loop and held while paused, and, told not to loop while paused, the rest of the
// pass after the pause and then the end on time.
TEST(AudioRecording, AStreamedClipPlaysWithoutGapsPausesAndEndsOnTime) {
    ::testsupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Sounds");
    // 0.5 s of stereo tone at 22,050 Hz, 0.5 full scale.
    std::filesystem::copy_file(std::filesystem::path(TUMBLE_TESTS_DIR) / "engine" / "audio" / "data" / "tone-stereo.ogg",
                               dir.Path() / "Sounds" / "tone.ogg");
    auto root = Resources::Root();
    Resources::SetRoot(dir.Path());
    auto clip = AudioClip::LoadFromResources("Sounds/tone");
    Resources::SetRoot(root);
    ASSERT_TRUE(clip && clip->IsStreamed());

    auto file = dir.Path() / "stream.wav";
    const int rate = 44100;
    double elapsed = 0, pausedFrom = 0, pausedTo = 0, endAt = 0;
    {
        Runtime runtime;
        AudioSettings settings;
        settings.recordFile = file;
        settings.recordSampleRate = rate;
        auto audio = AudioSystem::Install(runtime, settings);
        ASSERT_TRUE(audio->IsRecording());
        auto* source = runtime.GetScene().CreateGameObject("Speaker").AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(true);
        source->Play();
        for (int i = 0; i < 48; ++i, elapsed += 1.0 / 60) runtime.RunFrame(1.0 / 60); // 0.8 s: through one loop point
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_NEAR(source->Time(), 0.3, 0.03) << "the position wraps with the loop";
        runtime.RunFrame(1.5); // one long frame: three loop points, twice what is queued
        elapsed += 1.5;
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_NEAR(source->Time(), std::fmod(elapsed, 0.5), 0.03);

        source->Pause();
        pausedFrom = elapsed;
        double held = source->Time();
        for (int i = 0; i < 20; ++i, elapsed += 0.01) runtime.RunFrame(0.01);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_NEAR(source->Time(), held, 1e-6) << "paused: the stream does not move on";
        // No longer looping, while paused: what is queued past the loop point goes,
        // and the rest of this pass plays on from where it was held.
        source->SetLoop(false);
        for (int i = 0; i < 5; ++i, elapsed += 0.01) runtime.RunFrame(0.01);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_NEAR(source->Time(), held, 0.002);
        pausedTo = elapsed;
        source->UnPause();
        endAt = elapsed + (0.5 - held);
        for (int i = 0; i < 10; ++i, elapsed += 0.01) runtime.RunFrame(0.01);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_NEAR(source->Time(), held + 0.1, 0.03) << "on from the held position";
        for (int i = 0; i < 80; ++i, elapsed += 0.01) runtime.RunFrame(0.01);
        EXPECT_FALSE(source->IsPlaying()) << "ended";
        EXPECT_EQ(source->Time(), 0.0);
    }
    PcmData pcm = ReadWav(file);
    ASSERT_EQ(pcm.channels, 2);
    // Every 10 ms while it plays holds the tone at nearly its full level: no gap at a seam or refill.
    auto quietest = [&](double from, double to) {
        int lowest = 1 << 20;
        for (double t = from; t + 0.01 <= to; t += 0.01) lowest = std::min(lowest, Peak(pcm, t, t + 0.01));
        return lowest;
    };
    EXPECT_GT(quietest(0.02, pausedFrom), 12000) << "playing, across loops and the long frame";
    EXPECT_EQ(Peak(pcm, pausedFrom + 0.02, pausedTo), 0) << "paused: exact silence";
    EXPECT_GT(quietest(pausedTo + 0.02, endAt - 0.03), 12000) << "after the pause";
    EXPECT_EQ(Peak(pcm, endAt + 0.03, elapsed), 0) << "ended: exact silence";
}

// Over the voice limit the streamed music gives way and is silent; heard again,
// it is where its own clock has got to (the stream restarted from there).
TEST(AudioRecording, AStreamedClipOverTheVoiceLimitFallsSilentAndReturnsAtItsOwnPlace) {
    ::testsupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Sounds");
    std::filesystem::copy_file(std::filesystem::path(TUMBLE_TESTS_DIR) / "engine" / "audio" / "data" / "tone-stereo.ogg",
                               dir.Path() / "Sounds" / "tone.ogg");
    auto root = Resources::Root();
    Resources::SetRoot(dir.Path());
    auto music = AudioClip::LoadFromResources("Sounds/tone");
    Resources::SetRoot(root);
    ASSERT_TRUE(music && music->IsStreamed());
    auto hush = AudioClip::FromPcm16("hush", 22050, 1, std::vector<std::int16_t>(22050 / 4, 0)); // 0.25 s of silence
    struct VoiceLimit {
        VoiceLimit() { AudioSource::SetMaxPlayingVoices(1); }
        ~VoiceLimit() { AudioSource::SetMaxPlayingVoices(32); }
    } limit;

    auto file = dir.Path() / "virtual.wav";
    double elapsed = 0, hushFrom = 0;
    {
        Runtime runtime;
        AudioSettings settings;
        settings.recordFile = file;
        settings.recordSampleRate = 44100;
        auto audio = AudioSystem::Install(runtime, settings);
        ASSERT_TRUE(audio->IsRecording());
        auto* song = runtime.GetScene().CreateGameObject("Song").AddComponent<AudioSource>();
        song->SetClip(music);
        song->SetLoop(true);
        song->Play();
        auto* other = runtime.GetScene().CreateGameObject("Other").AddComponent<AudioSource>();
        other->SetPlayOnAwake(false);
        other->SetClip(hush);
        for (int i = 0; i < 20; ++i, elapsed += 0.01) runtime.RunFrame(0.01);
        other->Play(); // newer, as important: the song gives way
        hushFrom = elapsed;
        EXPECT_FALSE(song->IsAudible());
        EXPECT_TRUE(song->IsPlaying());
        for (int i = 0; i < 40; ++i, elapsed += 0.01) runtime.RunFrame(0.01);
        EXPECT_TRUE(song->IsAudible()) << "heard again once the other has ended";
        EXPECT_NEAR(song->Time(), std::fmod(elapsed, 0.5), 0.03) << "at its own place";
    }
    PcmData pcm = ReadWav(file);
    EXPECT_GT(Peak(pcm, 0.05, hushFrom - 0.02), 12000) << "the song before";
    EXPECT_EQ(Peak(pcm, hushFrom + 0.03, hushFrom + 0.24), 0) << "silent while virtual";
    EXPECT_GT(Peak(pcm, hushFrom + 0.3, elapsed), 12000) << "the song after";
}

} // namespace
