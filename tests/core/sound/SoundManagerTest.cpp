// The sound manager: music replacing music, the duplicate-music rules, sounds that
// overlap, pooling and restore by id, the pool's bound, mute, stop durations, the
// named local clips and their errors, scene loads.
#include <algorithm>
#include <set>

#include "SoundFixture.h"
#include "core/sound/SoundLocalAssets.h"
#include "engine/audio/AudioListener.h"
#include "engine/data/Log.h"
#include "engine/resources/FileRead.h"

namespace soundtest {
namespace {

using ManagerTest = SoundTest;

// Asking for the manager's object is enough to build the manager; no sound has to be played first.
// The same pointer is compared after a scene load, so the object must have lived through the load
// and not been rebuilt.
TEST_F(ManagerTest, MakesItselfOnFirstUseWithAListenerAndSurvivesSceneLoads) {
    engine::GameObject* object = SoundManager::ManagerObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Name(), "SoundManager");
    EXPECT_NE(object->GetComponent<SoundManager>(), nullptr);
    EXPECT_NE(object->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(SoundManager::CurrentMusicID(), -1);
    // The two kinds differ by default: asking again for the current music gives back its channel,
    // while each repeated sound gets a channel of its own. Later tests rely on both settings
    // without setting them.
    EXPECT_TRUE(SoundManager::IgnoreDuplicateMusic());
    EXPECT_FALSE(SoundManager::IgnoreDuplicateSounds());
    Scene().Load("Other", nullptr);
    EXPECT_EQ(SoundManager::ManagerObject(), object);
}

// Replacing music takes effect in the manager's update, not inside the play call, so the old
// channel is examined only after another frame has run.
TEST_F(ManagerTest, NewMusicWithoutFadeReplacesTheOldOneOnTheNextUpdate) {
    int a = SoundManager::PlayLocalMusic("a", false);
    Frames(1);
    int b = SoundManager::PlayLocalMusic("b", false);
    EXPECT_NE(a, b);
    Frames(1);
    // GetAudio also finds channels that sit in the pool, so this pointer is usable although the
    // old music has already left the live ones.
    Audio* music = SoundManager::GetAudio(a);
    EXPECT_EQ(music->Volume(), 0.0f);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->Pooled());
    Audio* next = SoundManager::GetAudio(b);
    EXPECT_TRUE(next->IsPlaying());
    EXPECT_FLOAT_EQ(next->Volume(), 0.6f) << "the entry's volume";
    // The channel and its engine source each hold a volume. Checking both shows that the 0.6 from
    // the list reached the source that sounds.
    EXPECT_FLOAT_EQ(next->AudioSource()->Volume(), 0.6f);
    EXPECT_TRUE(next->Loop());
    EXPECT_EQ(SoundManager::CurrentMusicID(), b);
}

// The fixture's frames last 0.1 s, so ten of them complete the 1 s fade-in to 0.8. Five more take
// "a" to 0.8 × 0.5 = 0.4 and "b" to 0.6 × 0.5 = 0.3, and the last five bring "a" to zero and into
// the pool.
TEST_F(ManagerTest, WithAFadeTheOldMusicFadesOutWhileTheNewOneFadesIn) {
    int a = SoundManager::PlayLocalMusic("a", true);
    Frames(10);
    ASSERT_FLOAT_EQ(SoundManager::GetAudio(a)->Volume(), 0.8f);
    int b = SoundManager::PlayLocalMusic("b", true);
    Frames(5);
    EXPECT_NEAR(SoundManager::GetAudio(a)->Volume(), 0.4f, 1e-4) << "halfway through its 1 s fade-out";
    EXPECT_NEAR(SoundManager::GetAudio(b)->Volume(), 0.3f, 1e-4) << "halfway through its 1 s fade-in";
    Frames(5);
    EXPECT_TRUE(SoundManager::GetAudio(a)->Pooled());
}

// Five frames of 0.1 s put the clip at 0.5 s. The second request asks for a fade on purpose: if
// the manager applied it to the running channel, the fade-in would no longer be 0.
TEST_F(ManagerTest, TheCurrentMusicIsLeftAloneUntilStoppedThenRestartsOnItsChannel) {
    int id = SoundManager::PlayLocalMusic("a", false);
    Frames(5);
    Audio* music = SoundManager::GetAudio(id);
    double position = music->AudioSource()->Time();
    EXPECT_NEAR(position, 0.5, 1e-9);
    EXPECT_EQ(SoundManager::PlayLocalMusic("a", true), id);
    // No frame runs between the two readings, so the position can be compared exactly; a restart
    // would show as 0.
    EXPECT_EQ(music->AudioSource()->Time(), position) << "not restarted";
    EXPECT_EQ(music->FadeInSeconds(), 0.0f) << "not changed";
    EXPECT_EQ(Plays("a"), 1);

    SoundManager::StopAllMusic();
    // The current id is cleared inside the call, but the channel reaches the pool only in the next
    // update, hence the frame that follows.
    EXPECT_EQ(SoundManager::CurrentMusicID(), -1);
    Frames(1);
    ASSERT_TRUE(music->Pooled());
    EXPECT_EQ(SoundManager::PlayLocalMusic("a", false), id) << "the same channel, from the pool";
    EXPECT_FALSE(music->Pooled());
    EXPECT_EQ(music->AudioSource()->Time(), 0.0);
    EXPECT_EQ(Plays("a"), 2);
    // One live channel means the request reused the pooled one and did not add a second beside it.
    EXPECT_EQ(SoundManager::LiveCount(AudioType::Music), 1u);
}

// "short" lasts 0.5 s and seven frames make 0.7 s, so it has ended by itself. It still counts as
// the current music, so asking for it returns its id and starts nothing. StopAllMusic clears that
// state, and the next request plays the same channel again.
TEST_F(ManagerTest, AnEndedMusicThatDoesNotLoopIsNotRestartedUntilStopAllMusic) {
    int id = SoundManager::PlayLocalMusic("short", false);
    Frames(7);
    Audio* music = SoundManager::GetAudio(id);
    ASSERT_TRUE(music->Pooled()) << "ended and pooled";
    EXPECT_EQ(SoundManager::PlayLocalMusic("short", false), id);
    EXPECT_TRUE(music->Pooled());
    EXPECT_EQ(Plays("short"), 1);
    SoundManager::StopAllMusic();
    EXPECT_EQ(SoundManager::PlayLocalMusic("short", false), id);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(Plays("short"), 2);
}

TEST_F(ManagerTest, ThreeCoinsInOneFramePlayTogetherThenAllSitInThePool) {
    std::set<int> ids;
    for (int i = 0; i < 3; ++i) ids.insert(SoundManager::PlayLocalSound("coin"));
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(SoundManager::LiveCount(AudioType::Sound), 3u);
    Frames(1);
    EXPECT_EQ(Device().PlayingVoiceCount(), 3);
    for (int id : ids) EXPECT_TRUE(SoundManager::GetAudio(id)->AudioSource()->IsPlaying());
    Frames(3);
    EXPECT_EQ(SoundManager::LiveCount(AudioType::Sound), 0u);
    EXPECT_EQ(SoundManager::PoolSize(), 3u);
    for (int id : ids) EXPECT_TRUE(SoundManager::GetAudio(id)->Pooled());
    EXPECT_EQ(Plays("coin"), 3);
    // Pooling keeps the channel object and its id but gives up the device voice, so a full pool
    // does not use up voices.
    EXPECT_EQ(Device().VoiceCount(), 0) << "pooled channels hold no voice";
}

TEST_F(ManagerTest, MissingKeysLogTheKeyAndReturnMinusOne) {
    engine::ScopedLogCapture capture;
    // An entry whose clip could not be loaded was reported by name when the list was
    // read: playing it warns, so that a damaged file makes one error line.
    struct Case {
        bool isMusic;
        const char* key;
        bool isEntryWithoutClip;
    };
    // The rows mix unknown keys, keys that exist only in the other kind's list ("coin" as music,
    // "a" as a sound) and entries whose clip failed to load. Only the last group is expected to
    // warn.
    const Case cases[] = {{false, "nope", false},  {true, "coin", false},       {false, "a", false},   {false, "missing", true},
                          {false, "broken", true}, {false, "unreadable", true}, {true, "Coin", false}, {false, "", false}};
    // Without this call the first row would also count the errors from reading the list: the three
    // bad clips would be logged on top of the one for "nope", and the difference checked below
    // would not be 1.
    SoundManager::LocalAssets(); // the list is read (and its bad clips reported) first
    for (const Case& c : cases) {
        // The capture keeps everything logged since it began, so the count before the call is
        // subtracted to get the errors of this call alone.
        int errors = capture.Count(engine::LogLevel::Error, "");
        int id = c.isMusic ? SoundManager::PlayLocalMusic(c.key, false) : SoundManager::PlayLocalSound(c.key);
        EXPECT_EQ(id, -1) << c.key;
        auto level = c.isEntryWithoutClip ? engine::LogLevel::Warning : engine::LogLevel::Error;
        // This count runs over the whole capture, not one row. A key repeated in the table at the
        // same level would be found twice, so keep the keys distinct.
        EXPECT_EQ(capture.Count(level, std::string("Local sound ") + c.key + " not found!"), 1) << c.key;
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "") - errors, c.isEntryWithoutClip ? 0 : 1) << c.key;
    }
    // Failed requests must leave no trace: the device was never told to play, and no channel of
    // either kind was created.
    EXPECT_TRUE(Device().Record().empty());
    EXPECT_EQ(SoundManager::LiveCount(AudioType::Sound) + SoundManager::LiveCount(AudioType::Music), 0u);
    // The generic form uses the key's text.
    EXPECT_EQ(SoundManager::PlayLocalSound(42), -1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Local sound 42 not found!"), 1);
}

// The capture has to exist before LocalAssets is called, because the errors are logged while the
// list is read and not when a clip is played.
TEST_F(ManagerTest, BadClipFilesAreReportedByNameAndTheirEntriesHaveNoClip) {
    engine::ScopedLogCapture capture;
    const auto* assets = SoundManager::LocalAssets(); // first use: the list loads here
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Sounds/broken.wav: not a WAV file"), 1);
    // The entry is called "missing" but its file is "nothere", so the path and the entry name are
    // checked separately.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "no clip file \"Sounds/nothere.wav\""), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "entry \"missing\""), 1);
    // Only the path and the colon are matched, which leaves the wording of the reason for an
    // unreadable file open.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Sounds/folder.wav: "), 1);
    // Entries with a bad clip stay in the list, so the indexes follow the JSON order: 0 coin, 1
    // jump, 2 broken, 3 missing, 4 unreadable.
    ASSERT_EQ(assets->SoundLocalFiles().size(), 5u);
    EXPECT_FALSE(assets->SoundLocalFiles()[4].audioClip);
    EXPECT_TRUE(assets->SoundLocalFiles()[0].audioClip);
    EXPECT_FALSE(assets->SoundLocalFiles()[2].audioClip);
    EXPECT_FALSE(assets->SoundLocalFiles()[3].audioClip);
    EXPECT_EQ(assets->SoundLocalFiles()[1].volume, 0.5f);
    // Music entry 2 is "short", which gives neither a volume nor a looping flag in the JSON.
    EXPECT_FALSE(assets->MusicLocalFiles()[2].isLooping) << "defaults: not looping, volume 1";
    EXPECT_EQ(assets->MusicLocalFiles()[2].volume, 1.0f);
}

// A damaged music file (a comment count far past its header, which once made the
// decoder free what it never allocated) is refused when the list is read: one error
// naming the file it read, and the music that would use it plays nothing.
TEST_F(ManagerTest, ADamagedOggClipMakesOneErrorNamingItAndPlaysNothing) {
    auto tone = std::filesystem::path(TUMBLE_TESTS_DIR) / "engine" / "audio" / "data" / "tone-stereo.ogg";
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(engine::ReadWholeFile(tone, bytes)) << tone;
    constexpr std::size_t VENDOR_LENGTH = 107;              // in the comment header, which opens the second page
    // In a Vorbis comment header the vendor text follows its four length bytes, and the comment
    // count follows the text. A 20-byte text would put the count at 107 + 4 + 20 = 131. Numbers
    // are little-endian, so E8 03 reads as 0x03E8, or 1000. Only the low byte of the length is
    // used, which needs a vendor text under 256 bytes.
    bytes[VENDOR_LENGTH + 4 + bytes[VENDOR_LENGTH]] = 0xE8; // 1000 comments in a 68-byte packet
    bytes[VENDOR_LENGTH + 5 + bytes[VENDOR_LENGTH]] = 0x03;
    assets.Write("Sounds/dead.ogg", std::string(bytes.begin(), bytes.end()));
    // This replaces the fixture's list before anything reads it. The fixture's own bad sounds
    // would otherwise add errors, and the total of exactly one below would fail.
    assets.Write("Sounds/SoundLocalAssets.json", R"({
      "musicLocalFiles": [{"audioName": "dead", "audioClip": {"asset": "Sounds/dead"}, "isLooping": true}],
      "soundLocalFiles": []})");
    engine::ScopedLogCapture capture;
    const auto* list = SoundManager::LocalAssets();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->MusicLocalFiles().at(0).audioClip);
    // Playing an entry without a clip logs a warning, not an error, so the error total stays at
    // the one from reading the list.
    EXPECT_EQ(SoundManager::PlayLocalMusic("dead", false), -1);
    Frames(3);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, ""), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Sounds/dead.ogg: the Vorbis comment header is damaged"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, ".wav"), 0) << "the file it did not read is not named";
    EXPECT_TRUE(Device().Record().empty());
}

// All channels share one priority, so a burst of sounds over the voice limit takes
// the voice of the oldest, the music; it plays on unheard and is heard again, at
// its own place, once the burst is over, and the manager's belief that it plays
// stays true.
TEST_F(ManagerTest, ABurstOfSoundsOverTheVoiceLimitNeverLosesTheMusic) {
    int music = SoundManager::PlayLocalMusic("a", false);
    ASSERT_GE(music, 0);
    Frames(5);
    engine::AudioSource* source = SoundManager::GetAudio(music)->AudioSource();
    ASSERT_TRUE(source && source->IsAudible());
    // As many coins as there are voices, plus the music, is one more than can sound at once, so
    // exactly one has to give way.
    for (int i = 0; i < engine::AudioSource::MaxPlayingVoices(); ++i) SoundManager::PlayLocalSound("coin");
    Frames(1);
    EXPECT_FALSE(source->IsAudible()) << "the oldest voice gave way";
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(SoundManager::GetAudio(music)->IsPlaying());
    Frames(4); // the 0.3 s sounds are over
    EXPECT_TRUE(source->IsAudible()) << "heard again";
    // The music ran 5 + 1 + 4 frames, or 1.0 s, and its 2 s loop has not wrapped yet. The margin
    // allows one frame of 0.1 s.
    EXPECT_NEAR(source->Time(), 1.0, 0.1 + 1e-6) << "where it would have been";
    // Asking for the same music again returns the same id, so the manager still treats it as
    // current after it went unheard.
    EXPECT_EQ(SoundManager::PlayLocalMusic("a", false), music);
    EXPECT_TRUE(source->IsAudible());
}

TEST_F(ManagerTest, TheListIsLookedForInSoundsThenSoundThenTheRoot) {
    for (const char* folder : {"Sound/", ""}) {
        ::testsupport::TempDir other;
        // Only the list moves. The clips are written to Sounds/ in every round, so "coin" can load
        // wherever its list was found.
        WriteSoundFolder(other, folder);
        engine::Resources::SetRoot(other.Path());
        // The order matters: first the new root, then the manager's reset, then a new world, so
        // nothing kept from the round before can answer for this folder.
        SoundManager::ResetForTests();
        StartWorld();
        EXPECT_NE(SoundManager::PlayLocalSound("coin"), -1) << "list in \"" << folder << "\"";
        // The world ends here because its folder goes out of scope at the end of the loop body.
        runtime.reset();
    }
    ::testsupport::TempDir empty;
    engine::Resources::SetRoot(empty.Path());
    SoundManager::ResetForTests();
    StartWorld();
    engine::ScopedLogCapture capture;
    // Without a list, one request logs two errors: the list that can't be found and the key that
    // can't be played. The later request repeats only the second kind.
    EXPECT_EQ(SoundManager::PlayLocalSound("coin"), -1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Can't find SoundLocalAssets"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Local sound coin not found!"), 1);
    SoundManager::PlayLocalMusic("a", false);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Can't find SoundLocalAssets"), 1) << "once";
}

// A null clip is an error in the log but not a failed call: the caller gets a valid id. With
// nothing to play, the channel goes to the pool at the next update, like one that has ended.
TEST_F(ManagerTest, AnAbsentClipIsReportedAndStillGetsAChannel) {
    engine::ScopedLogCapture capture;
    int id = SoundManager::PlaySound(nullptr);
    EXPECT_GE(id, 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "[Quilby Sound Manager] Audio clip is null"), 1);
    Frames(1);
    EXPECT_TRUE(SoundManager::GetAudio(id)->Pooled()) << "it never sounded";
}

// No frame runs in this test, so each flag must reach the channels inside the setter or the play
// call, not in a later update. It also keeps the replaced music live for the checks.
TEST_F(ManagerTest, MuteFlagsReachLiveChannelsAtOnceAndLaterOnesWhenPlayed) {
    int before = SoundManager::PlayLocalMusic("a", false);
    SoundManager::SetMuteMusic(true);
    EXPECT_TRUE(SoundManager::GetAudio(before)->Mute());
    EXPECT_TRUE(SoundManager::GetAudio(before)->AudioSource()->Mute());
    int later = SoundManager::PlayLocalMusic("b", false);
    EXPECT_TRUE(SoundManager::GetAudio(later)->Mute());
    int sound = SoundManager::PlayLocalSound("jump");
    EXPECT_FALSE(SoundManager::GetAudio(sound)->Mute()) << "sounds have their own flag";
    SoundManager::SetMuteMusic(false);
    EXPECT_FALSE(SoundManager::GetAudio(later)->AudioSource()->Mute());
    SoundManager::SetMuteSound(true);
    EXPECT_TRUE(SoundManager::GetAudio(sound)->Mute());
    EXPECT_TRUE(SoundManager::MuteSound());
    int ui = SoundManager::PlayUISound(Clip("coin"));
    EXPECT_TRUE(SoundManager::GetAudio(ui)->Mute()) << "UI sounds follow the sound flag";
}

TEST_F(ManagerTest, AStopDurationAboveZeroBecomesTheMusicsFadeOutForGood) {
    // With the time scale at 0 scaled time stands still, so a fade that moves at all is running on
    // real time.
    engine::Time::SetTimeScale(0.0f);
    int id = SoundManager::PlayMusic(Clip("a"), {.loop = true, .fadeInSeconds = 0.0f, .fadeOutSeconds = 0.5f});
    Frames(1);
    SoundManager::StopAllMusic(3.0f);
    Audio* music = SoundManager::GetAudio(id);
    EXPECT_EQ(music->FadeOutSeconds(), 3.0f);
    Frames(15);
    EXPECT_NEAR(music->Volume(), 0.5f, 1e-4) << "halfway after 1.5 s of real time";
    Frames(15);
    EXPECT_TRUE(music->Pooled());
    // No options are given, yet the restored channel keeps its 3 s and does not return to the 1 s
    // default for music.
    SoundManager::PlayMusic(Clip("a"));
    EXPECT_EQ(music->FadeOutSeconds(), 3.0f) << "still, after the pool";

    for (float ignored : {0.0f, -1.0f}) {
        SoundManager::StopAllMusic(ignored);
        EXPECT_EQ(music->FadeOutSeconds(), 3.0f) << ignored;
    }
    // Replacing music with a duration also uses it for the old piece.
    Frames(31);
    SoundManager::PlayMusic(Clip("a"), {.loop = true, .fadeInSeconds = 0.0f, .fadeOutSeconds = 0.5f});
    Frames(1);
    SoundManager::PlayMusic(Clip("b"),
                            {.loop = true, .fadeInSeconds = 0.0f, .fadeOutSeconds = 0.5f, .currentMusicfadeOutSeconds = 1.0f});
    // The old piece now has 1 s, which is neither its former 3 s nor the 0.5 s given as the
    // fade-out of both pieces.
    EXPECT_EQ(music->FadeOutSeconds(), 1.0f);
}

TEST_F(ManagerTest, OptionsLeftOutTakeTheKindsDefaults) {
    struct Case {
        const char* name;
        int id;
        float fade;
    };
    // Preparing sets a channel up without playing it, so the options can be read back untouched by
    // playback. Each row uses its own clip.
    for (const Case& c : {Case{"music", SoundManager::PrepareMusic(Clip("a")), 1.0f},
                          Case{"sound", SoundManager::PrepareSound(Clip("coin")), 0.0f},
                          Case{"UI sound", SoundManager::PrepareUISound(Clip("jump")), 0.0f}}) {
        Audio* a = SoundManager::GetAudio(c.id);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->FadeInSeconds(), c.fade) << c.name;
        EXPECT_EQ(a->FadeOutSeconds(), c.fade) << c.name;
        EXPECT_FALSE(a->Loop()) << c.name;
        EXPECT_FALSE(a->Persist()) << c.name;
        EXPECT_EQ(a->SourceTransform(), &SoundManager::ManagerObject()->GetTransform()) << c.name;
    }
    // A fade given for one direction leaves the other at the kind's default.
    Audio* music = SoundManager::GetAudio(SoundManager::PrepareMusic(Clip("b"), {.persist = true, .fadeOutSeconds = 2.0f}));
    EXPECT_EQ(music->FadeInSeconds(), 1.0f);
    EXPECT_EQ(music->FadeOutSeconds(), 2.0f);
    EXPECT_TRUE(music->Persist());
}

TEST_F(ManagerTest, APreparedChannelIsPooledOnTheNextUpdateAndPlaysByItsId) {
    int id = SoundManager::PrepareSound(Clip("coin"));
    EXPECT_EQ(SoundManager::LiveCount(AudioType::Sound), 1u);
    // The engine source does not exist until the channel is played, so code holding a prepared
    // channel must expect null here.
    EXPECT_EQ(SoundManager::GetAudio(id)->AudioSource(), nullptr);
    Frames(1);
    Audio* a = SoundManager::GetAudio(id);
    ASSERT_NE(a, nullptr) << "found in the pool";
    EXPECT_TRUE(a->Pooled());
    // Pooled but never activated: the scene load test below depends on this difference.
    EXPECT_FALSE(a->Activated());
    a->Play();
    EXPECT_EQ(SoundManager::GetSoundAudio(id), a);
    EXPECT_EQ(SoundManager::LiveCount(AudioType::Sound), 1u);
    EXPECT_EQ(Plays("coin"), 1);
    // A pooled id of one kind is not found as another.
    Frames(4);
    EXPECT_EQ(SoundManager::GetMusicAudio(id), nullptr);
    EXPECT_EQ(SoundManager::GetSoundAudio(id), a);
    // An id that was never handed out is refused with false, not with a new channel.
    EXPECT_FALSE(SoundManager::RestoreAudioFromPool(AudioType::Sound, 9999));
}

TEST_F(ManagerTest, PauseAndResumeReachLiveChannelsAndPausedOnesAreNotPooled) {
    int music = SoundManager::PlayLocalMusic("a", false);
    int sound = SoundManager::PlayLocalSound("coin");
    Frames(1);
    SoundManager::PauseAll();
    // Ten frames are 1 s, far longer than the 0.3 s coin. If the pause did not hold, the coin
    // would have ended and been pooled.
    Frames(10);
    EXPECT_TRUE(SoundManager::GetAudio(sound)->Paused());
    EXPECT_FALSE(SoundManager::GetAudio(sound)->Pooled()) << "a paused channel stays live";
    EXPECT_NEAR(SoundManager::GetAudio(sound)->AudioSource()->Time(), 0.1, 1e-9);
    SoundManager::ResumeAllSounds();
    EXPECT_TRUE(SoundManager::GetAudio(music)->Paused());
    // The coin was paused at 0.1 s, so three more frames take it to its end and into the pool,
    // while the music stays paused.
    Frames(3);
    EXPECT_TRUE(SoundManager::GetAudio(sound)->Pooled()) << "resumed, it ran to its end";
    SoundManager::ResumeAll();
    EXPECT_TRUE(SoundManager::GetAudio(music)->AudioSource()->IsPlaying());
}

TEST_F(ManagerTest, ThePoolStaysWithinItsBoundOverAThousandCoinsAndKeepsTheMusic) {
    int music = SoundManager::PlayLocalMusic("a", false);
    Frames(1);
    SoundManager::StopAllMusic();
    Frames(1);
    ASSERT_TRUE(SoundManager::GetAudio(music)->Pooled());
    size_t largestPool = 0, mostLive = 0;
    // Every third frame plays two coins, 1,334 in all. A coin lasts 0.3 s, so only those of the
    // last few frames are live at once and the rest must go through the pool.
    for (int i = 0; i < 1000; ++i) {
        SoundManager::PlayLocalSound("coin");
        if (i % 3 == 0) SoundManager::PlayLocalSound("coin"); // now and then two at once
        Frames(1);
        largestPool = std::max(largestPool, SoundManager::PoolSize());
        mostLive = std::max(mostLive, SoundManager::LiveCount(AudioType::Sound));
    }
    // Equality checks both sides: the pool did fill up to its limit, and it never went past it.
    EXPECT_EQ(largestPool, SoundManager::POOL_LIMIT);
    EXPECT_LE(mostLive, 8u);
    EXPECT_LE(engine::AudioSource::LiveVoiceCount(), 8);
    // The music entered the pool before every coin, so dropping the oldest first would have
    // removed it.
    Audio* kept = SoundManager::GetAudio(music);
    ASSERT_NE(kept, nullptr) << "sounds leave a full pool before music";
    EXPECT_EQ(SoundManager::PlayLocalMusic("a", false), music);
}

// The four channels cover the cases: music replaced and pooled, music that persists, a sound still
// playing, and a sound only prepared. Being in the pool does not save an activated channel, and
// lacking the persist flag does not remove one that never played.
TEST_F(ManagerTest, ASceneLoadDropsActivatedChannelsThatDoNotPersist) {
    int dropped = SoundManager::PlayLocalMusic("b", false);
    int kept = SoundManager::PlayMusic(Clip("a"), {.loop = true, .persist = true}); // stops "b", which is pooled next
    int sound = SoundManager::PlayLocalSound("coin");
    int neverPlayed = SoundManager::PrepareSound(Clip("jump"));
    Frames(1);
    ASSERT_TRUE(SoundManager::GetAudio(neverPlayed)->Pooled());
    ASSERT_TRUE(SoundManager::GetAudio(dropped)->Pooled());
    Scene().Load("Next", nullptr);
    EXPECT_NE(SoundManager::GetAudio(kept), nullptr);
    EXPECT_EQ(SoundManager::GetAudio(dropped), nullptr);
    EXPECT_EQ(SoundManager::GetAudio(sound), nullptr);
    EXPECT_NE(SoundManager::GetAudio(neverPlayed), nullptr) << "never activated: it stays";
    // The one voice left belongs to the persisting music.
    EXPECT_EQ(Device().VoiceCount(), 1) << "the dropped channels' sources are gone";
}

} // namespace
} // namespace soundtest
