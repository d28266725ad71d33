// Audio channels: ids, fades on real time (also with the game paused by the time
// scale), clamps, the 3D rule, global volumes, the end of a clip and the return
// from the pool with every setting.
#include "SoundFixture.h"

namespace soundtest {
namespace {

using ChannelTest = SoundTest;

/// A looping music channel at level 1 after one update, with these fade durations.
Audio& PlayingMusic(const std::shared_ptr<engine::AudioClip>& clip, float fadeIn, float fadeOut,
                    const std::function<void()>& frame) {
    int id = SoundManager::PlayMusic(clip, {.loop = true, .fadeInSeconds = fadeIn, .fadeOutSeconds = fadeOut});
    frame();
    return *SoundManager::GetAudio(id);
}

TEST_F(ChannelTest, IdsAreConsecutiveFromZeroAcrossKinds) {
    Audio first(AudioType::Sound, Clip("coin"), false, false, 1, 0, 0, nullptr);
    int music = SoundManager::PrepareMusic(Clip("a"));
    int ui = SoundManager::PrepareUISound(Clip("coin"));
    EXPECT_EQ(first.AudioID(), 0);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(ui, 2);
}

TEST_F(ChannelTest, StopFadesOnRealTimeWhileTheTimeScaleIsZero) {
    engine::Time::SetTimeScale(0.0f);
    Audio& instant = PlayingMusic(Clip("a"), 0, 0, [&] { Frames(1); });
    ASSERT_EQ(instant.Volume(), 1.0f);
    instant.Stop();
    EXPECT_TRUE(instant.Stopping());
    Frames(1);
    EXPECT_EQ(instant.Volume(), 0.0f);
    EXPECT_FALSE(instant.IsPlaying());
    EXPECT_FALSE(instant.Stopping());
    EXPECT_TRUE(instant.Pooled()) << "stopped and pooled in the same update";

    Audio& slow = PlayingMusic(Clip("b"), 0, 1, [&] { Frames(1); });
    slow.Stop();
    Frames(5);
    EXPECT_NEAR(slow.Volume(), 0.5f, 1e-4) << "halfway after half a second of real time";
    EXPECT_TRUE(slow.IsPlaying());
    EXPECT_NEAR(slow.AudioSource()->Volume(), 0.5f, 1e-4);
    Frames(5);
    EXPECT_EQ(slow.Volume(), 0.0f) << "exactly 0 at the end";
    EXPECT_FALSE(slow.IsPlaying());
    EXPECT_EQ(engine::Time::GameTime(), 0.0) << "the game clock stood still all along";
}

TEST_F(ChannelTest, PlayingAgainDuringAStopFadeCancelsTheStop) {
    Audio& a = PlayingMusic(Clip("a"), 0, 1, [&] { Frames(1); });
    a.Stop();
    Frames(5);    // halfway down
    a.Play(0.0f); // played again, at level 0 this time
    EXPECT_FALSE(a.Stopping()) << "a new play is no stop";
    Frames(10);
    EXPECT_EQ(a.Volume(), 0.0f);
    EXPECT_TRUE(a.IsPlaying()) << "reaching level 0 no longer stops it";
    EXPECT_FALSE(a.Pooled());
}

TEST_F(ChannelTest, AOneOffFadeIsLinearThenTheDefaultsApplyAgain) {
    Audio& a = PlayingMusic(Clip("a"), 0.5f, 0.25f, [&] { Frames(1); }); // fade in 0.5 s: at 1 after 5 frames
    Frames(4);
    ASSERT_FLOAT_EQ(a.Volume(), 1.0f);
    a.SetVolume(0.5f, 2.0f);
    for (float expected : {0.975f, 0.95f, 0.925f, 0.9f, 0.875f}) {
        Frames(1);
        EXPECT_NEAR(a.Volume(), expected, 1e-4);
    }
    Frames(15);
    EXPECT_NEAR(a.Volume(), 0.5f, 1e-6);
    Frames(1); // arrived: the one-off duration is dropped
    a.Stop();
    Frames(1);
    EXPECT_NEAR(a.Volume(), 0.3f, 1e-4) << "falling: FadeOutSeconds (0.25 s), not the 2 s of the last change";
    a.Play(1.0f);
    Frames(1);
    EXPECT_NEAR(a.Volume(), 0.44f, 1e-4) << "rising: FadeInSeconds (0.5 s)";
    EXPECT_FALSE(a.Stopping()) << "playing again cancels the stop";

    a.SetVolume(1.7f);
    EXPECT_EQ(a.TargetVolume(), 1.0f);
    a.SetVolume(-2.0f, 1.0f);
    EXPECT_EQ(a.TargetVolume(), 0.0f);
    // A start level given with the fade: the level jumps there on the next update.
    a.SetVolume(1.0f, 1.0f, 0.2f);
    Frames(1);
    EXPECT_NEAR(a.Volume(), 0.28f, 1e-4);
}

TEST_F(ChannelTest, SettingsAreClampedAndReachTheSource) {
    int id = SoundManager::PlaySound(Clip("coin"));
    Audio& a = *SoundManager::GetAudio(id);
    a.SetPriority(300);
    a.SetPitch(-5.0f);
    a.SetReverbZoneMix(2.0f);
    a.SetMax3DDistance(0.0f);
    a.SetMin3DDistance(-4.0f);
    a.SetStereoPan(3.0f);
    a.SetDopplerLevel(6.0f);
    a.SetSpread(-1.0f);
    a.SetSpatialBlend(2.0f);
    EXPECT_EQ(a.Priority(), 256);
    EXPECT_EQ(a.Pitch(), -3.0f);
    EXPECT_FLOAT_EQ(a.ReverbZoneMix(), 1.1f);
    EXPECT_FLOAT_EQ(a.Max3DDistance(), 0.01f);
    EXPECT_EQ(a.Min3DDistance(), 0.0f);
    EXPECT_EQ(a.StereoPan(), 1.0f);
    EXPECT_EQ(a.DopplerLevel(), 5.0f);
    EXPECT_EQ(a.Spread(), 0.0f);
    EXPECT_EQ(a.SpatialBlend(), 1.0f);
    engine::AudioSource* s = a.AudioSource();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Priority(), 256);
    EXPECT_EQ(s->Pitch(), -3.0f);
    EXPECT_FLOAT_EQ(s->ReverbZoneMix(), 1.1f);
    EXPECT_FLOAT_EQ(s->MaxDistance(), 0.01f);
    a.Set3DDistances(2.0f, 40.0f);
    EXPECT_EQ(s->MinDistance(), 2.0f);
    EXPECT_EQ(s->MaxDistance(), 40.0f);
}

TEST_F(ChannelTest, OnlyAnotherObjectsTransformMakesAChannel3D) {
    engine::Transform& managerTransform = SoundManager::ManagerObject()->GetTransform();
    engine::Transform& elsewhere = Scene().CreateGameObject("Elsewhere").GetTransform();
    Audio none(AudioType::Sound, Clip("coin"), false, false, 1, 0, 0, nullptr);
    Audio manager(AudioType::Sound, Clip("coin"), false, false, 1, 0, 0, &managerTransform);
    Audio other(AudioType::Sound, Clip("coin"), false, false, 1, 0, 0, &elsewhere);
    EXPECT_EQ(none.SpatialBlend(), 0.0f);
    EXPECT_EQ(none.SourceTransform(), &managerTransform);
    EXPECT_EQ(manager.SpatialBlend(), 0.0f);
    EXPECT_EQ(other.SpatialBlend(), 1.0f);
    EXPECT_EQ(other.SourceTransform(), &elsewhere);
}

TEST_F(ChannelTest, TheEffectiveVolumeIsLevelTimesKindTimesGlobal) {
    SoundManager::SetGlobalVolume(0.5f);
    SoundManager::SetGlobalSoundsVolume(0.5f);
    SoundManager::SetGlobalMusicVolume(0.2f);
    int sound = SoundManager::PlaySound(Clip("coin"));
    int music = SoundManager::PlayMusic(Clip("a"), {.loop = true, .fadeInSeconds = 0, .fadeOutSeconds = 0});
    Frames(1);
    EXPECT_FLOAT_EQ(SoundManager::GetAudio(sound)->AudioSource()->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::GetAudio(music)->AudioSource()->Volume(), 0.1f);
    SoundManager::SetMuteSound(true);
    Frames(1);
    EXPECT_FLOAT_EQ(SoundManager::GetAudio(sound)->AudioSource()->Volume(), 0.25f) << "mute is not part of the product";
    EXPECT_TRUE(SoundManager::GetAudio(sound)->AudioSource()->Mute());
}

TEST_F(ChannelTest, AnEndedClipStopsCountingAsPlayingOnTheNextUpdateWithFocus) {
    int id = SoundManager::PlaySound(Clip("coin")); // 0.3 s
    Audio* a = SoundManager::GetAudio(id);
    Frames(3); // the device reaches the end at the end of the third frame
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FALSE(a->AudioSource()->IsPlaying());
    runtime->SetApplicationPaused(true);
    Frames(1);
    EXPECT_TRUE(a->IsPlaying()) << "without focus the flag stays";
    EXPECT_FALSE(a->Pooled());
    runtime->SetApplicationPaused(false);
    Frames(1);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(a->Pooled());
}

TEST_F(ChannelTest, APooledChannelComesBackWithItsSettingsOnTheSameObject) {
    engine::GameObject& speaker = Scene().CreateGameObject("Speaker");
    int id = SoundManager::PlaySound(Clip("coin"), {.volume = 0.7f, .sourceTransform = &speaker.GetTransform()});
    Audio* a = SoundManager::GetAudio(id);
    a->SetPitch(2.0f);
    a->SetPriority(10);
    a->SetStereoPan(-0.5f);
    a->Set3DDistances(2.0f, 20.0f);
    a->SetLoop(false);
    Frames(3); // 0.3 s at pitch 2: over after the second frame, pooled on the third
    ASSERT_TRUE(a->Pooled());
    EXPECT_EQ(a->AudioSource(), nullptr);
    EXPECT_EQ(speaker.GetComponent<engine::AudioSource>(), nullptr) << "the pooled channel's source is destroyed";

    a->Play();
    EXPECT_FALSE(a->Pooled());
    EXPECT_EQ(SoundManager::GetSoundAudio(id), a);
    EXPECT_EQ(SoundManager::PoolSize(), 0u);
    engine::AudioSource* s = speaker.GetComponent<engine::AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(a->AudioSource(), s);
    EXPECT_EQ(s->Clip(), Clip("coin"));
    EXPECT_EQ(s->Pitch(), 2.0f);
    EXPECT_EQ(s->Priority(), 10);
    EXPECT_EQ(s->PanStereo(), -0.5f);
    EXPECT_EQ(s->SpatialBlend(), 1.0f);
    EXPECT_EQ(s->MinDistance(), 2.0f);
    EXPECT_EQ(s->MaxDistance(), 20.0f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(Plays("coin"), 2);
    Frames(1);
    EXPECT_FLOAT_EQ(a->Volume(), 0.7f) << "plays at the volume it was made with";
}

TEST_F(ChannelTest, ADestroyedSourceObjectFallsBackToTheManager) {
    auto& speaker = Scene().CreateGameObject("Speaker");
    int id = SoundManager::PrepareSound(Clip("coin"), {.sourceTransform = &speaker.GetTransform()});
    Scene().DestroyImmediate(speaker);
    Audio* a = SoundManager::GetAudio(id);
    a->Play();
    ASSERT_NE(a->AudioSource(), nullptr);
    EXPECT_EQ(&a->AudioSource()->GetGameObject(), SoundManager::ManagerObject());
    EXPECT_TRUE(a->AudioSource()->IsPlaying());
}

} // namespace
} // namespace soundtest
