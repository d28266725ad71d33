// The game's own clips in the asset folder, as the synthesiser wrote them: every
// name the game plays is listed and decodes; the three tracks are streamed, long
// enough, loop without a click and differ; the music sits under the sounds.
#include <cmath>

#include "SoundFixture.h"
#include "engine/audio/AudioStream.h"
#include "core/sound/SoundLocalAssets.h"
#include "core/sound/SoundRegistration.h"

namespace soundtest {
namespace {

using Tessel::Core::Sound::AudioFile;
using Tessel::Core::Sound::SoundLocalAssets;

double Rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (auto s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

/// A streamed clip's samples, read through its stream to the end.
std::vector<std::int16_t> DecodeStream(const engine::AudioClip& clip) {
    std::vector<std::int16_t> samples;
    auto stream = clip.OpenStream();
    if (!stream) return samples;
    std::vector<std::int16_t> block(4096 * static_cast<size_t>(clip.Channels()));
    for (int got; (got = stream->Read(block.data(), 4096)) > 0;)
        samples.insert(samples.end(), block.begin(), block.begin() + static_cast<long>(got) * clip.Channels());
    return samples;
}

const AudioFile* Find(const std::vector<AudioFile>& files, const std::string& name) {
    for (auto& f : files)
        if (f.audioName == name) return &f;
    return nullptr;
}

TEST(GameSounds, EveryClipTheGamePlaysIsListedAndTheMusicLoopsUnderTheSounds) {
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    Tessel::Core::Sound::RegisterSoundTypes();
    auto assets = engine::Resources::Load<SoundLocalAssets>("Sounds/SoundLocalAssets");
    ASSERT_TRUE(assets);

    double quietestSound = 1e9;
    for (const char* name : {"jump", "coin", "win", "fail"}) {
        const AudioFile* f = Find(assets->SoundLocalFiles(), name);
        ASSERT_TRUE(f && f->audioClip) << name;
        EXPECT_FALSE(f->isLooping) << name;
        EXPECT_LT(f->audioClip->Length(), 3.0) << name;
        EXPECT_FALSE(f->audioClip->IsStreamed()) << name << ": a short sound is decoded whole";
        quietestSound = std::min(quietestSound, Rms(f->audioClip->Samples()) * f->volume);
    }
    std::vector<const engine::AudioClip*> tracks;
    std::vector<std::vector<std::int16_t>> decoded;
    double loudestMusic = 0;
    for (const char* name : {"bgm1", "bgm2", "bgm3"}) {
        const AudioFile* f = Find(assets->MusicLocalFiles(), name);
        ASSERT_TRUE(f && f->audioClip) << name;
        const engine::AudioClip& clip = *f->audioClip;
        EXPECT_TRUE(f->isLooping) << name;
        EXPECT_GE(clip.Length(), 15.0) << name;
        EXPECT_EQ(clip.Channels(), 1);
        EXPECT_TRUE(clip.IsStreamed()) << name;
        std::vector<std::int16_t> s = DecodeStream(clip);
        ASSERT_EQ(s.size(), static_cast<size_t>(clip.SampleFrames())) << name << ": decodes to its stated length";
        // The seam: the step from the last sample back to the first is no larger
        // than the largest step inside the track.
        int largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << name;
        loudestMusic = std::max(loudestMusic, Rms(s) * f->volume);
        tracks.push_back(&clip);
        decoded.push_back(std::move(s));
    }
    for (size_t i = 0; i < tracks.size(); ++i)
        for (size_t j = i + 1; j < tracks.size(); ++j) {
            // Distinct: the opening seconds are not the same waveform (normalised correlation well below 1).
            double dot = 0, a = 0, b = 0;
            for (size_t k = 0; k < 22050 * 4; ++k) {
                double x = decoded[i][k], y = decoded[j][k];
                dot += x * y;
                a += x * x;
                b += y * y;
            }
            EXPECT_LT(std::fabs(dot / std::sqrt(a * b)), 0.5) << tracks[i]->Name() << " and " << tracks[j]->Name();
        }
    EXPECT_LT(20 * std::log10(loudestMusic / quietestSound), -6.0) << "music at least 6 dB under every sound";
}

} // namespace
} // namespace soundtest
