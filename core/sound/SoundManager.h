#pragma once
// SoundManager: the one entry point for music, sounds and UI sounds. A component
// with a static interface: it makes itself (a root object "SoundManager" with an
// audio listener, kept across scene loads) on first use, from anywhere.
//
//   SoundManager::PlayLocalMusic("bgm2", false);   // a named clip of SoundLocalAssets
//   SoundManager::PlayLocalSound("coin");          // overlapping sounds each get a channel
//   int id = SoundManager::PlaySound(clip, {.volume = 0.8f});  // a clip of your own; keep the id
//   SoundManager::StopAllMusic();
//
// Channels (Audio) are addressed by integer ids, unique across the three kinds.
// Live channels sit in one dictionary per kind; once a channel is neither playing
// nor paused the manager's frame update destroys its audio source and moves it to a
// shared pool, from which playing it again (by id, or the same music clip while
// duplicates are ignored) brings it back with the same id. Music: at most one piece
// is current; starting another fades the others out. Fades run on real frame time.
//
// The pool holds at most POOL_LIMIT channels. When a channel joins a full pool the
// one pooled longest leaves it for good, a sound or UI sound before any music (so
// the few music channels, reused by clip, keep their ids). Without the bound every
// sound ever played would stay pooled: sounds are not reused by clip by default.
//
// Local clips: the data asset "SoundLocalAssets", looked for as
// "Sounds/SoundLocalAssets", "Sound/SoundLocalAssets", then "SoundLocalAssets".
// A key that no entry has, or an entry without a clip, logs
// "Local sound <key> not found!" and returns -1. Nothing here throws.
#include <cstddef>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "core/sound/Audio.h"
#include "engine/object/Behaviour.h"

namespace engine {
class AudioClip;
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace Tessel::Core::Sound {

class SoundLocalAssets;

/// How a channel is made by a prepare or play call. Every field has the value a
/// call without it gets, so a caller names only what it changes:
///   SoundManager::PlayMusic(clip, {.loop = true, .fadeInSeconds = 0});
struct ChannelOptions {
    float volume = 1.0f;
    bool loop = false;
    /// Kept when a scene loads.
    bool persist = false;
    /// Unset: 1 s for music, 0 (at once) for sounds and UI sounds.
    std::optional<float> fadeInSeconds = std::nullopt;
    std::optional<float> fadeOutSeconds = std::nullopt;
    /// Music played only: above 0 it also becomes the fade-out of the music being replaced.
    float currentMusicfadeOutSeconds = -1.0f;
    /// A spatial channel follows this transform; null plays flat.
    engine::Transform* sourceTransform = nullptr;
};

class SoundManager : public engine::Behaviour {
public:
    using ClipRef = std::shared_ptr<engine::AudioClip>;
    using AudioType = Audio::AudioType;
    using ChannelOptions = Sound::ChannelOptions;

    static constexpr std::size_t POOL_LIMIT = 64;

    /// The manager's scene object (null only when there is no scene at all).
    static engine::GameObject* ManagerObject();

    static bool IgnoreDuplicateMusic();
    static void SetIgnoreDuplicateMusic(bool value);
    static bool IgnoreDuplicateSounds();
    static void SetIgnoreDuplicateSounds(bool value);
    static bool IgnoreDuplicateUISounds();
    static void SetIgnoreDuplicateUISounds(bool value);

    /// Factors of every channel's level; not clamped.
    static float GlobalVolume();
    static void SetGlobalVolume(float value);
    static float GlobalMusicVolume();
    static void SetGlobalMusicVolume(float value);
    static float GlobalSoundsVolume();
    static void SetGlobalSoundsVolume(float value);
    static float GlobalUISoundsVolume();
    static void SetGlobalUISoundsVolume(float value);

    /// The music channel last started by a play call; -1 when none.
    static int CurrentMusicID();

    /// Setting applies to the live music channels at once, to others when they next play.
    static bool MuteMusic();
    static void SetMuteMusic(bool value);
    /// The same for sounds and UI sounds.
    static bool MuteSound();
    static void SetMuteSound(bool value);

    /// Music, then sounds, then UI sounds, live or pooled; null when none.
    static Audio* GetAudio(int audioID);
    static Audio* GetAudio(const ClipRef& clip);
    static Audio* GetMusicAudio(int audioID);
    static Audio* GetMusicAudio(const ClipRef& clip);
    static Audio* GetSoundAudio(int audioID);
    static Audio* GetSoundAudio(const ClipRef& clip);
    static Audio* GetUISoundAudio(int audioID);
    static Audio* GetUISoundAudio(const ClipRef& clip);

    /// Moves a pooled channel back into the live dictionary of `audioType`; false when the pool has no such id.
    static bool RestoreAudioFromPool(AudioType audioType, int audioID);

    // Prepare: make (or, ignoring duplicates, find) a channel without playing it;
    // returns its id. A found channel keeps the options it was made with.
    static int PrepareMusic(const ClipRef& clip, const ChannelOptions& options = {});
    static int PrepareSound(const ClipRef& clip, const ChannelOptions& options = {});
    static int PrepareUISound(const ClipRef& clip, const ChannelOptions& options = {});

    // Play: prepare, then play; returns the channel id. A music channel that is
    // already the current music is left as it is.
    static int PlayMusic(const ClipRef& clip, const ChannelOptions& options = {});
    static int PlaySound(const ClipRef& clip, const ChannelOptions& options = {});
    static int PlayUISound(const ClipRef& clip, const ChannelOptions& options = {});

    /// The music entry named `audioKey` (exact), fading over 1 s when `isFade`, else at once.
    static int PlayLocalMusic(const std::string& audioKey, bool isFade);
    /// Any key that prints (an enum with operator<<, a number...): its text is the name.
    template <class T> static int PlayLocalMusic(const T& audioKey, bool isFade) {
        return PlayLocalMusic(KeyText(audioKey), isFade);
    }
    static int PlayLocalSound(const std::string& audioKey);
    template <class T> static int PlayLocalSound(const T& audioKey) { return PlayLocalSound(KeyText(audioKey)); }

    static void StopAll();
    static void StopAll(float musicFadeOutSeconds);
    static void StopAllMusic();
    /// `fadeOutSeconds` above 0 becomes each live music channel's fade-out for good.
    static void StopAllMusic(float fadeOutSeconds);
    static void StopAllSounds();
    static void StopAllUISounds();
    /// A live sound channel; other ids do nothing.
    static void StopSound(int soundID);

    static void PauseAll();
    static void PauseAllMusic();
    static void PauseAllSounds();
    static void PauseAllUISounds();
    static void ResumeAll();
    static void ResumeAllMusic();
    static void ResumeAllSounds();
    static void ResumeAllUISounds();

    /// Channels in the pool now (at most POOL_LIMIT).
    static std::size_t PoolSize();
    /// Live channels of one kind.
    static std::size_t LiveCount(AudioType type);
    /// The local clip lists in use, or null when none was found.
    static const SoundLocalAssets* LocalAssets();

    /// Tests: every static back to its state at process start (channels dropped, the
    /// id counter at 0, the asset reloaded on next use, the fallback audio device fresh).
    static void ResetForTests();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class T> static std::string KeyText(const T& key) {
        std::ostringstream out;
        out << key;
        return out.str();
    }
    engine::Scene* listenedScene = nullptr;
    int sceneLoadedListener = 0;
};

} // namespace Tessel::Core::Sound
