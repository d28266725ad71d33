#pragma once
// Audio: one audio channel of the sound manager. It keeps the settings of one
// engine audio source, makes that source on first play (on its source object, by
// default the manager's), and fades its level towards a target once per frame on
// real time, so fades run while the game is paused by the time scale.
//
// Channels are made, kept, updated, pooled and dropped by SoundManager only; game
// code holds a channel's id and reaches it through SoundManager::GetAudio(id):
//
//   int id = SoundManager::PlaySound(clip);
//   if (Audio* a = SoundManager::GetAudio(id)) a->SetVolume(0.5f, 2.0f);   // to 0.5 over 2 s
//
// A pointer from GetAudio stays valid until the channel is dropped (a scene load
// for channels that do not persist, or eviction from a full pool); do not keep it.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioMix.h"
#include "engine/object/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Transform;
} // namespace engine

namespace Tessel::Core::Sound {

class Audio {
public:
    enum class AudioType : std::int32_t { Music = 0, Sound = 1, UISound = 2 };

    /// `sourceTransform` null: the manager's object carries the source. A transform
    /// other than the manager's makes the channel fully 3D (spatial blend 1).
    Audio(AudioType audioType, std::shared_ptr<engine::AudioClip> clip, bool loop, bool persist, float volume, float fadeInValue,
          float fadeOutValue, engine::Transform* sourceTransform);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    int AudioID() const { return audioId; }
    AudioType Type() const { return type; }
    /// The channel considers itself playing.
    bool IsPlaying() const { return isPlaying; }
    bool Paused() const { return paused; }
    /// A stop was asked for and its fade has not reached 0 yet.
    bool Stopping() const { return stopping; }
    /// An update has found the audio source present (never cleared).
    bool Activated() const { return activated; }
    /// In the manager's pool (its audio source destroyed); the manager sets it.
    bool Pooled() const { return pooled; }
    void SetPooled(bool value) { pooled = value; }
    /// The fade level, 0..1, before the global volumes.
    float Volume() const { return volume; }
    /// The level the fade moves towards.
    float TargetVolume() const { return targetVolume; }
    /// The engine audio source, or null before the first play and while pooled.
    engine::AudioSource* AudioSource() const { return audioSource.Get(); }
    bool Persist() const { return persist; }
    void SetPersist(bool value) { persist = value; }
    /// Seconds; default durations of rising and falling fades.
    float FadeInSeconds() const { return fadeInSeconds; }
    void SetFadeInSeconds(float value) { fadeInSeconds = value; }
    float FadeOutSeconds() const { return fadeOutSeconds; }
    void SetFadeOutSeconds(float value) { fadeOutSeconds = value; }

    // Settings of the audio source: stored with these clamps and written to the
    // source at once when it exists.
    const std::shared_ptr<engine::AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<engine::AudioClip> value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    bool Mute() const { return mute; }
    void SetMute(bool value);
    /// [0, 256].
    int Priority() const { return priority; }
    void SetPriority(int value);
    /// [-3, 3].
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    /// [-1, 1].
    float StereoPan() const { return stereoPan; }
    void SetStereoPan(float value);
    /// [0, 1].
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float value);
    /// [0, 1.1].
    float ReverbZoneMix() const { return reverbZoneMix; }
    void SetReverbZoneMix(float value);
    /// [0, 5].
    float DopplerLevel() const { return dopplerLevel; }
    void SetDopplerLevel(float value);
    /// [0, 360].
    float Spread() const { return spread; }
    void SetSpread(float value);
    engine::AudioRolloffMode RolloffMode() const { return rolloffMode; }
    void SetRolloffMode(engine::AudioRolloffMode value);
    /// At least 0.01.
    float Max3DDistance() const { return max3DDistance; }
    void SetMax3DDistance(float value);
    /// At least 0.
    float Min3DDistance() const { return min3DDistance; }
    void SetMin3DDistance(float value);
    /// The transform that carries the audio source; null is replaced by the manager's.
    engine::Transform* SourceTransform() const { return sourceTransform.Get(); }
    void SetSourceTransform(engine::Transform* value);

    /// Plays at the volume given at construction.
    void Play();
    /// From the beginning, fading towards `volume` (not clamped here). A pooled
    /// channel first asks the manager to take it back; if it cannot, nothing happens.
    void Play(float volume);
    /// Fades to 0 (FadeOutSeconds, or a one-off duration still set), then stops the source.
    void Stop();
    /// Act on the audio source, which must exist (the channel has been played).
    void Pause();
    void UnPause();
    void Resume();
    /// Towards `volume` clamped to [0, 1], over FadeInSeconds when rising, else FadeOutSeconds.
    void SetVolume(float volume);
    /// Over `fadeSeconds`, a one-off duration that lasts until this fade arrives.
    void SetVolume(float volume, float fadeSeconds);
    /// As above, the fade starting from `startVolume` (not clamped).
    void SetVolume(float volume, float fadeSeconds, float startVolume);
    void Set3DDistances(float min, float max);

    /// The per-frame step; the manager calls it for every live channel.
    void Update();

    /// Next id to be handed out (tests reset it with the manager).
    static void ResetCounterForTests() { audioCounter = 0; }

    /// The manager destroys the audio source when it pools or drops the channel.
    void DestroyAudioSource();

private:
    void CreateAudiosource();

    static thread_local int audioCounter;

    int audioId;
    AudioType type;
    bool isPlaying = false;
    bool paused = false;
    bool stopping = false;
    bool activated = false;
    bool pooled = false;
    float volume = 0.0f;
    engine::Ref<engine::AudioSource> audioSource;
    bool persist = false;
    float fadeInSeconds = 0.0f;
    float fadeOutSeconds = 0.0f;

    std::shared_ptr<engine::AudioClip> clip;
    bool loop = false;
    bool mute = false;
    int priority = 128;
    float pitch = 1.0f;
    float stereoPan = 0.0f;
    float spatialBlend = 0.0f;
    float reverbZoneMix = 1.0f;
    float dopplerLevel = 1.0f;
    float spread = 0.0f;
    engine::AudioRolloffMode rolloffMode = engine::AudioRolloffMode::Logarithmic;
    float max3DDistance = 500.0f;
    float min3DDistance = 1.0f;
    float targetVolume = 0.0f;
    float initTargetVolume = 0.0f;
    float tempFadeSeconds = -1.0f;
    double fadeInterpolater = 0.0; ///< seconds; double, so that many frames of 0.1 s add up to whole seconds
    float onFadeStartVolume = 0.0f;
    engine::Ref<engine::Transform> sourceTransform;
};

} // namespace Tessel::Core::Sound
