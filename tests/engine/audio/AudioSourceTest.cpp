// Audio sources on the null backend: clips end and loop by the frame clock,
// settings are clamped and reach the voice, play on awake, pause (the source's
// and the whole device's), and the mix maths shared by the backends.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMix.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioDevice.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Tone(const std::string& name, double seconds) {
    return AudioClip::FromPcm16(name, 1000, 1, std::vector<std::int16_t>(static_cast<size_t>(seconds * 1000), 1000));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSettings settings;
        settings.output = AudioSettings::Output::Null;
        audio = AudioSystem::Install(runtime, settings);
    }
    NullAudioDevice& Device() { return dynamic_cast<NullAudioDevice&>(audio->Device()); }
    void Frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) runtime.RunFrame(seconds);
    }
    AudioSource& NewSource(std::shared_ptr<AudioClip> clip) {
        auto* source = runtime.GetScene().CreateGameObject("Speaker").AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(std::move(clip));
        return *source;
    }

    Runtime runtime;
    std::unique_ptr<AudioSystem> audio;
};

// A headless session plays sounds for hours: the null device's record of them is bounded.
TEST_F(AudioSourceTest, TheNullDevicesRecordKeepsTheRecentPlaysOnly) {
    AudioSource& source = NewSource(Tone("tick", 0.1));
    const size_t PLAYS = 10 * NullAudioDevice::MAX_RECORD;
    for (size_t i = 0; i < PLAYS; ++i) source.Play();
    EXPECT_GE(Device().Record().size(), NullAudioDevice::MAX_RECORD);
    EXPECT_LE(Device().Record().size(), 2 * NullAudioDevice::MAX_RECORD);
    EXPECT_EQ(Device().Record().back(), "play tick");
}

TEST_F(AudioSourceTest, ClipsEndAfterTheirLengthScaledByPitchAndLoopsWrap) {
    AudioSource& plain = NewSource(Tone("plain", 1.0));
    AudioSource& fast = NewSource(Tone("fast", 1.0));
    fast.SetPitch(2.0f);
    AudioSource& looping = NewSource(Tone("looping", 1.0));
    looping.SetLoop(true);
    for (AudioSource* s : {&plain, &fast, &looping}) s->Play();
    EXPECT_EQ(Device().Record(), (std::vector<std::string>{"play plain", "play fast", "play looping"}));

    Frames(4);
    EXPECT_TRUE(fast.IsPlaying());
    Frames(1);
    EXPECT_FALSE(fast.IsPlaying()) << "twice as fast: over after half a second";
    EXPECT_TRUE(plain.IsPlaying());
    EXPECT_NEAR(plain.Time(), 0.5, 1e-9);
    Frames(5);
    EXPECT_FALSE(plain.IsPlaying());
    Frames(3);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_NEAR(looping.Time(), 0.3, 1e-9);
    EXPECT_EQ(Device().PlayingVoiceCount(), 1);

    // Playing again starts from the beginning, also while playing.
    looping.Play();
    EXPECT_EQ(looping.Time(), 0.0);
    // No clip: the call is recorded, nothing plays.
    AudioSource& empty = NewSource(nullptr);
    empty.Play();
    EXPECT_EQ(Device().Record().back(), "play -");
    EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(AudioSourceTest, SettingsAreClampedAndMuteSilencesTheVoice) {
    AudioSource& s = NewSource(Tone("t", 1.0));
    struct Case {
        const char* name;
        void (AudioSource::*set)(float);
        float (AudioSource::*get)() const;
        float in, stored;
    };
    const Case cases[] = {
        {"volume", &AudioSource::SetVolume, &AudioSource::Volume, 1.5f, 1.0f},
        {"volume low", &AudioSource::SetVolume, &AudioSource::Volume, -1.0f, 0.0f},
        {"pitch", &AudioSource::SetPitch, &AudioSource::Pitch, -5.0f, -3.0f},
        {"pitch high", &AudioSource::SetPitch, &AudioSource::Pitch, 7.0f, 3.0f},
        {"pan", &AudioSource::SetPanStereo, &AudioSource::PanStereo, -2.0f, -1.0f},
        {"blend", &AudioSource::SetSpatialBlend, &AudioSource::SpatialBlend, 1.5f, 1.0f},
        {"reverb", &AudioSource::SetReverbZoneMix, &AudioSource::ReverbZoneMix, 2.0f, 1.1f},
        {"doppler", &AudioSource::SetDopplerLevel, &AudioSource::DopplerLevel, 9.0f, 5.0f},
        {"spread", &AudioSource::SetSpread, &AudioSource::Spread, 400.0f, 360.0f},
        {"min distance", &AudioSource::SetMinDistance, &AudioSource::MinDistance, -1.0f, 0.0f},
        {"max distance", &AudioSource::SetMaxDistance, &AudioSource::MaxDistance, 0.0f, 0.01f},
    };
    for (const Case& c : cases) {
        (s.*c.set)(c.in);
        EXPECT_FLOAT_EQ((s.*c.get)(), c.stored) << c.name;
    }
    s.SetPriority(300);
    EXPECT_EQ(s.Priority(), 256);
    s.SetPriority(-3);
    EXPECT_EQ(s.Priority(), 0);

    s.SetSpatialBlend(0.0f);
    s.SetPitch(-1.5f);
    s.SetVolume(0.4f);
    s.Play();
    EXPECT_FLOAT_EQ(s.CurrentMix().gain, 0.4f);
    EXPECT_FLOAT_EQ(s.CurrentMix().pitch, 1.5f) << "a negative pitch plays forwards";
    s.SetMute(true);
    EXPECT_EQ(s.CurrentMix().gain, 0.0f);
    EXPECT_TRUE(s.IsPlaying()) << "muted, not stopped";
}

TEST_F(AudioSourceTest, PlayOnAwakeWaitsForTheFirstFrameAndYieldsToExplicitCalls) {
    auto clip = Tone("awake", 1.0);
    Scene& scene = runtime.GetScene();
    auto* automatic = scene.CreateGameObject("A").AddComponent<AudioSource>();
    automatic->SetClip(clip);
    auto* turnedOff = scene.CreateGameObject("B").AddComponent<AudioSource>();
    turnedOff->SetClip(clip);
    turnedOff->SetPlayOnAwake(false); // as a companion's Awake does
    auto* stopped = scene.CreateGameObject("C").AddComponent<AudioSource>();
    stopped->SetClip(clip);
    stopped->Stop();
    EXPECT_FALSE(automatic->IsPlaying()) << "not inside AddComponent";
    Frames(1);
    EXPECT_TRUE(automatic->IsPlaying());
    EXPECT_FALSE(turnedOff->IsPlaying());
    EXPECT_FALSE(stopped->IsPlaying());
    EXPECT_EQ(Device().Record(), (std::vector<std::string>{"play awake"}));
}

TEST_F(AudioSourceTest, DisablingSilencesEnablingGoesOnAndDestroyingFreesTheVoice) {
    AudioSource& s = NewSource(Tone("t", 5.0));
    s.SetLoop(true);
    s.Play();
    Frames(3);
    EXPECT_EQ(Device().VoiceCount(), 1);
    s.SetEnabled(false);
    EXPECT_FALSE(s.IsPlaying());
    Frames(5);
    s.Play();
    EXPECT_FALSE(s.IsPlaying()) << "a disabled source does not play";
    s.SetEnabled(true);
    EXPECT_TRUE(s.IsPlaying()) << "it was playing when disabled: it goes on";
    EXPECT_NEAR(s.Time(), 0.3, 1e-6) << "from where it was";
    EXPECT_EQ(Device().Record(), (std::vector<std::string>{"play t"}));
    // Stopped while disabled, or paused before: enabling it again plays nothing.
    s.SetEnabled(false);
    s.Stop();
    s.SetEnabled(true);
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    s.Pause();
    s.SetEnabled(false);
    s.SetEnabled(true);
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    runtime.GetScene().DestroyImmediate(s.GetGameObject());
    EXPECT_EQ(Device().VoiceCount(), 0);
    EXPECT_EQ(AudioSource::LiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndTheApplicationPauseFreezesEverything) {
    AudioSource& s = NewSource(Tone("t", 5.0));
    AudioSource& other = NewSource(Tone("u", 5.0));
    s.Play();
    other.Play();
    Frames(3);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    Frames(2);
    EXPECT_NEAR(s.Time(), 0.3, 1e-9);
    s.UnPause();
    Frames(1);
    EXPECT_NEAR(s.Time(), 0.4, 1e-9);

    runtime.SetApplicationPaused(true);
    audio->SetPaused(true); // at once, as the application does when it is minimised
    EXPECT_TRUE(audio->IsPaused());
    Frames(4);
    EXPECT_TRUE(s.IsPlaying()) << "a device pause leaves the sources' state alone";
    EXPECT_NEAR(s.Time(), 0.4, 1e-9);
    EXPECT_NEAR(other.Time(), 0.6, 1e-9);
    runtime.SetApplicationPaused(false);
    Frames(1); // the system follows the runtime's pause at the end of the frame
    EXPECT_FALSE(audio->IsPaused());
    Frames(1);
    EXPECT_NEAR(s.Time(), 0.6, 1e-9);
}

TEST(AudioMix, DistancePanAndBlendShapeGainAndDirection) {
    using M = AudioRolloffMode;
    struct Case {
        M mode;
        float distance, gain;
    };
    // min 2, max 10.
    const Case cases[] = {{M::Logarithmic, 1, 1},     {M::Logarithmic, 2, 1},     {M::Logarithmic, 4, 0.5f},
                          {M::Logarithmic, 10, 0.2f}, {M::Logarithmic, 50, 0.2f}, {M::Linear, 2, 1},
                          {M::Linear, 6, 0.5f},       {M::Linear, 10, 0},         {M::Linear, 50, 0},
                          {M::Custom, 4, 0.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DistanceAttenuation(c.mode, 2, 10, c.distance), c.gain)
            << static_cast<int>(c.mode) << " at " << c.distance;

    MixInput flat;
    flat.volume = 0.8f;
    flat.stereoPan = -1.0f;
    flat.sourcePosition = {100, 0, 0}; // a 2D sound ignores where it is
    VoiceMix m = ComputeVoiceMix(flat);
    EXPECT_FLOAT_EQ(m.gain, 0.8f);
    EXPECT_NEAR(m.direction.x, -1.0f, 1e-6);

    // Fully 3D, 4 m ahead of a listener turned to face +x: the sound is at its left.
    MixInput spatial;
    spatial.spatialBlend = 1.0f;
    spatial.minDistance = 2;
    spatial.maxDistance = 10;
    spatial.sourcePosition = {0, 0, 4};
    spatial.listenerRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    m = ComputeVoiceMix(spatial);
    EXPECT_FLOAT_EQ(m.gain, 0.5f);
    EXPECT_NEAR(m.direction.x, -1.0f, 1e-5);
    EXPECT_NEAR(m.direction.z, 0.0f, 1e-5);

    // Half and half: the gain is halfway between unattenuated and attenuated.
    spatial.spatialBlend = 0.5f;
    EXPECT_FLOAT_EQ(ComputeVoiceMix(spatial).gain, 0.75f);
}

TEST_F(AudioSourceTest, ASpatialSourceFollowsTheListener) {
    AudioSource& s = NewSource(Tone("t", 5.0));
    s.SetSpatialBlend(1.0f);
    s.SetMinDistance(1);
    s.GetTransform().SetPosition({0, 0, 8});
    auto& ears = runtime.GetScene().CreateGameObject("Ears");
    ears.AddComponent<AudioListener>();
    s.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(s.CurrentMix().gain, 1.0f / 8.0f);
    ears.GetTransform().SetPosition({0, 0, 6});
    Frames(1);
    EXPECT_FLOAT_EQ(s.CurrentMix().gain, 0.5f) << "refreshed after the frame, no call needed";
    // Setting the same volume (as fades do every frame) still follows a move made since.
    s.GetTransform().SetPosition({0, 0, 10});
    s.SetVolume(s.Volume());
    EXPECT_FLOAT_EQ(s.CurrentMix().gain, 0.25f);
}

// Setting the volume it already has changes nothing; a new value, or an out-of-range
// one that clamps to something new, reaches the mix at once.
TEST_F(AudioSourceTest, AFlatSourcesMixFollowsVolumeChangesOnly) {
    AudioSource& s = NewSource(Tone("t", 5.0));
    s.Play();
    struct Case {
        float set, gain;
    } cases[] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {2.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const Case& c : cases) {
        s.SetVolume(c.set);
        EXPECT_FLOAT_EQ(s.CurrentMix().gain, c.gain) << "volume " << c.set;
    }
    s.SetMute(true);
    s.SetVolume(0.25f);
    EXPECT_EQ(s.CurrentMix().gain, 0.0f) << "muted stays muted";
}

struct VoiceLimit { // the setting is process-wide
    explicit VoiceLimit(int count) { AudioSource::SetMaxPlayingVoices(count); }
    ~VoiceLimit() { AudioSource::SetMaxPlayingVoices(32); }
};

TEST_F(AudioSourceTest, PriorityDecidesWhoIsHeardWhenThePlayingVoicesAreFull) {
    VoiceLimit limit(2);
    AudioSource& music = NewSource(Tone("music", 10));
    music.SetPriority(0);
    AudioSource& first = NewSource(Tone("first", 10));
    AudioSource& second = NewSource(Tone("second", 10));
    AudioSource& minor = NewSource(Tone("minor", 10));
    minor.SetPriority(200);
    music.Play();
    first.Play();
    second.Play();
    EXPECT_TRUE(music.IsAudible()) << "the most important keeps its voice";
    EXPECT_FALSE(first.IsAudible()) << "of two equals the one that started first gives way";
    EXPECT_TRUE(first.IsPlaying()) << "virtual: still playing, not heard";
    EXPECT_TRUE(second.IsAudible());
    minor.Play();
    EXPECT_FALSE(minor.IsAudible()) << "less important than everything playing: it starts unheard";
    EXPECT_TRUE(minor.IsPlaying());
    EXPECT_TRUE(second.IsAudible());
    first.SetPriority(100);
    first.Play();
    EXPECT_TRUE(first.IsAudible());
    EXPECT_FALSE(second.IsAudible()) << "128 gives way to 100";
    EXPECT_EQ(Device().PlayingVoiceCount(), 2);
    // A voice frees: the most important virtual source is heard, not the oldest.
    first.Stop();
    Frames(1);
    EXPECT_TRUE(second.IsAudible());
    EXPECT_FALSE(minor.IsAudible());
    EXPECT_EQ(Device().PlayingVoiceCount(), 2);
}

// Over the limit a source is silent but keeps its time: a looping one (the music)
// is heard again where it would be, however long the burst of sounds lasts; one
// that does not loop ends unheard when its time is up.
TEST_F(AudioSourceTest, AVirtualSourceKeepsItsTimeAndIsHeardAgainWhenAVoiceFrees) {
    VoiceLimit limit(3);
    AudioSource& music = NewSource(Tone("music", 2.0));
    music.SetLoop(true);
    AudioSource& jingle = NewSource(Tone("jingle", 0.5));
    music.Play();
    jingle.Play();
    Frames(5); // music at 0.5 s; the jingle has ended
    music.Pause();
    jingle.Play();
    std::vector<AudioSource*> burst;
    for (int i = 0; i < 3; ++i) burst.push_back(&NewSource(Tone("hit", 0.9)));
    for (AudioSource* s : burst) s->Play(); // equal priority, newer: music (paused) and jingle give way
    EXPECT_FALSE(jingle.IsAudible());
    EXPECT_TRUE(jingle.IsPlaying());
    music.UnPause();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(music.IsAudible()) << "no voice free for it";
    Frames(6); // 0.6 s: the jingle's 0.5 s are up, unheard; the music is at 1.1 s
    EXPECT_FALSE(jingle.IsPlaying()) << "a clip that does not loop ends while virtual";
    EXPECT_NEAR(music.Time(), 1.1, 1e-6);
    EXPECT_TRUE(music.IsPlaying());
    Frames(4); // the hits end at 0.9 s: the music is heard from 1.5 s on
    EXPECT_TRUE(music.IsAudible());
    EXPECT_NEAR(music.Time(), 1.5, 0.1 + 1e-6) << "its own place, not the start";
    Frames(6); // past the end of its 2 s: it wraps
    EXPECT_TRUE(music.IsAudible());
    EXPECT_LT(music.Time(), 0.6);
    // Played while all voices are heard elsewhere, a looping source waits its turn; stopped, it is gone.
    for (AudioSource* s : burst) s->Play();
    EXPECT_FALSE(music.IsAudible());
    music.Stop();
    Frames(10);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(std::count(Device().Record().begin(), Device().Record().end(), "play music"), 1)
        << "heard again by resuming its voice, not by playing from the start";
}

TEST_F(AudioSourceTest, ADeviceOutOfVoicesTakesOneFromASourceThatYields) {
    Device().SetVoiceLimit(2);
    AudioSource& idle = NewSource(Tone("idle", 0.1));
    AudioSource& important = NewSource(Tone("important", 10));
    important.SetPriority(10);
    idle.Play();
    important.Play();
    Frames(2); // idle's short clip is over; it still holds its voice
    AudioSource& next = NewSource(Tone("next", 10));
    next.Play();
    EXPECT_TRUE(next.IsAudible()) << "the idle voice was taken";
    EXPECT_TRUE(important.IsAudible());
    AudioSource& minor = NewSource(Tone("minor", 10));
    minor.SetPriority(250);
    minor.Play();
    EXPECT_FALSE(minor.IsAudible()) << "no source yields to it";
    EXPECT_TRUE(minor.IsPlaying()) << "it waits, virtual";
    EXPECT_TRUE(next.IsAudible());
    EXPECT_EQ(Device().VoiceCount(), 2);
    next.Stop();
    Frames(1);
    EXPECT_TRUE(minor.IsAudible()) << "the stopped source's voice is taken";
}

TEST(AudioMix, SpreadWidensAndDopplerShiftsThe3DPart) {
    MixInput in;
    in.spatialBlend = 1.0f;
    in.minDistance = 100.0f;        // no attenuation in the way
    in.sourcePosition = {10, 0, 0}; // straight to the right
    struct Case {
        float spread, x;
    } spreads[] = {{0, 1}, {90, 0.5f}, {180, 0}, {360, -1}};
    for (const Case& c : spreads) {
        in.spread = c.spread;
        glm::vec3 d = ComputeVoiceMix(in).direction;
        EXPECT_NEAR(d.x / glm::length(d), c.x, 1e-5f) << "spread " << c.spread;
    }

    in.spread = 0;
    in.sourceVelocity = {-34.3f, 0, 0}; // a tenth of the speed of sound toward the listener
    EXPECT_NEAR(ComputeVoiceMix(in).pitch, 343.0f / (343.0f - 34.3f), 1e-4f);
    in.dopplerLevel = 2.0f;
    EXPECT_NEAR(ComputeVoiceMix(in).pitch, 343.0f / (343.0f - 68.6f), 1e-4f);
    in.dopplerLevel = 0.0f;
    EXPECT_FLOAT_EQ(ComputeVoiceMix(in).pitch, 1.0f);
    in.dopplerLevel = 1.0f;
    in.sourceVelocity = {0, 0, 0};
    in.listenerVelocity = {34.3f, 0, 0}; // the listener runs toward it
    EXPECT_NEAR(ComputeVoiceMix(in).pitch, (343.0f + 34.3f) / 343.0f, 1e-4f);
    in.listenerVelocity = {0, 0, 0};
    in.sourceVelocity = {5000, 0, 0}; // a teleport, not a speed
    EXPECT_TRUE(std::isfinite(ComputeVoiceMix(in).pitch));
    EXPECT_GT(ComputeVoiceMix(in).pitch, 0.0f);
    in.sourceVelocity = {-34.3f, 0, 0};
    in.spatialBlend = 0.0f;
    EXPECT_FLOAT_EQ(ComputeVoiceMix(in).pitch, 1.0f) << "a 2D sound has no doppler";
}

TEST_F(AudioSourceTest, AMovingSourceIsHeardWithItsDopplerShift) {
    runtime.GetScene().CreateGameObject("Ears").AddComponent<AudioListener>();
    AudioSource& siren = NewSource(Tone("siren", 10));
    siren.SetSpatialBlend(1.0f);
    siren.SetMinDistance(1000.0f);
    siren.GetTransform().SetPosition({0, 0, 100});
    siren.Play();
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        siren.GetTransform().SetPosition(siren.GetTransform().Position() - glm::vec3(0, 0, 3.43f)); // 34.3 m/s toward us
        Frames(1);
    }
    EXPECT_NEAR(siren.Velocity().z, -34.3f, 1e-2f);
    EXPECT_NEAR(siren.CurrentMix().pitch, 343.0f / (343.0f - 34.3f), 1e-3f);
    Frames(1); // it stopped moving
    EXPECT_NEAR(siren.CurrentMix().pitch, 1.0f, 1e-6f);
}

TEST(AudioSystem, AFailedRecordingSaysSoOnceAndTheNullBackendTakesOver) {
    Runtime runtime;
    ::testsupport::TempDir dir;
    ScopedLogCapture capture;
    AudioSettings settings;
    settings.recordFile = dir.Path() / "missing" / "run.wav";
    auto audio = AudioSystem::Install(runtime, settings);
    EXPECT_FALSE(audio->IsRecording());
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(&audio->Device()), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "audio: cannot record to " + settings.recordFile.string()), 1);
    EXPECT_EQ(capture.Sink().Lines().size(), 1u);
    EXPECT_EQ(AudioDevice::Current().get(), &audio->Device());
    audio.reset();
    EXPECT_NE(AudioDevice::Current(), nullptr) << "the fallback device serves when none is installed";
}

} // namespace
