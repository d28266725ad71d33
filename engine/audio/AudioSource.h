#pragma once
// AudioSource: plays one clip from its object's place in the scene.
//
//   auto* source = object.AddComponent<AudioSource>();
//   source->SetClip(Resources::Load<AudioClip>("Sounds/coin"));
//   source->SetVolume(0.8f);
//   source->Play();                       // from the beginning
//   if (!source->IsPlaying()) ...         // ended (not looping), stopped or paused
//
// Settings are stored with the clamps below and reach the sound at once. The
// source owns one voice on the current audio device, made on the first Play and
// released when the source is destroyed. In an object template the fields are
// "clip" ({"asset": "Sounds/coin"}), "playOnAwake", "loop", "mute", "volume",
// "priority", "pitch", "panStereo", "spatialBlend", "reverbZoneMix",
// "dopplerLevel", "spread", "rolloffMode" (0 logarithmic, 1 linear, 2 custom),
// "minDistance" and "maxDistance".
//
// Play on awake happens just before the source's first frame (so a component
// woken beside it can still turn the flag off in its Awake), and only if nothing
// has played, stopped or paused the source by then. Disabling a playing source
// silences it, and enabling it again lets it go on from where it was (a Stop, Pause
// or new clip in between does away with that; a Play while disabled is refused).
//
// Priority decides who is heard when voices run short: at most MaxPlayingVoices()
// sources are audible at once, and when one more starts, the audible source with
// the largest priority number (the least important; of equals, the one that
// started first) gives way to it, unless it is more important than the newcomer,
// which then gives way itself. Giving way makes a source virtual, not stopped: it
// is silent, still playing (IsPlaying, Time) and its time runs on, and it is heard
// again, at the place it has reached, as soon as a voice is free (the most
// important first). Only a clip that does not loop ends while virtual. The same
// choice frees a voice when the device has none left.
// Spread and doppler level shape the 3D part of the mix (see AudioMix.h); the
// velocities come from how far the source and the listener moved in the frame.
// Reverb zone mix is kept as a setting only: the engine has no reverb zones.
#include <memory>

#include "engine/audio/AudioMix.h"
#include "engine/object/Behaviour.h"

namespace engine {

class AudioClip;
class AudioDevice;

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    /// Stops the source.
    void SetClip(std::shared_ptr<AudioClip> value);
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    bool Mute() const { return mute; }
    void SetMute(bool value);
    /// 0..1.
    float Volume() const { return volume; }
    void SetVolume(float value);
    /// 0 (highest) .. 256.
    int Priority() const { return priority; }
    void SetPriority(int value);
    /// -3..3; negative values play forwards at their magnitude.
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    /// -1 (left) .. 1 (right).
    float PanStereo() const { return panStereo; }
    void SetPanStereo(float value);
    /// 0 (2D) .. 1 (3D).
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float value);
    /// 0..1.1.
    float ReverbZoneMix() const { return reverbZoneMix; }
    void SetReverbZoneMix(float value);
    /// 0..5.
    float DopplerLevel() const { return dopplerLevel; }
    void SetDopplerLevel(float value);
    /// Degrees, 0..360.
    float Spread() const { return spread; }
    void SetSpread(float value);
    void SetRolloffMode(AudioRolloffMode value);
    /// World units, at least 0.
    float MinDistance() const { return minDistance; }
    void SetMinDistance(float value);
    /// World units, at least 0.01.
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float value);

    /// From the beginning. A source that is not active and enabled does not play (a warning says so).
    void Play();
    void Stop();
    void Pause();
    /// Continues a paused source; does nothing otherwise.
    void UnPause();
    /// Playing and not paused; false once a clip that does not loop has ended.
    /// True also while virtual (over the voice limit: playing, not heard).
    bool IsPlaying() const;
    /// Playing and heard: not virtual.
    bool IsAudible() const;
    /// Seconds into the clip.
    double Time() const;

    /// The mix the voice was last given (gain after mute and distance, pitch, direction).
    VoiceMix CurrentMix() const;

    void Reflect(FieldVisitor& visitor) override;

    /// Recomputes the mix of every source with a voice and a spatial blend above 0
    /// (their objects or the listener may have moved). AudioSystem calls it per frame.
    /// `deltaTime`: the frame's game seconds, over which the velocities are measured.
    static void RefreshSpatialVoices(float deltaTime);
    /// Moves the time of virtual sources on by `realSeconds` and makes the most
    /// important ones audible while voices are free. AudioSystem calls it per frame.
    static void AdvanceVirtualVoices(double realSeconds);
    /// Sources that hold a voice now.
    static int LiveVoiceCount();
    /// How many sources may play at once (at least 1); 32 unless set.
    static int MaxPlayingVoices();
    static void SetMaxPlayingVoices(int count);
    /// Velocity used for the doppler shift, world units per second.
    glm::vec3 Velocity() const { return velocity; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The voice on the current device, made (with every setting) if needed; 0 when none can be had.
    int EnsureVoice();
    void ReleaseVoice();
    /// The voice, if it is on a device that still exists.
    int LiveVoice(std::shared_ptr<AudioDevice>& outDevice) const;
    void PushMix();
    void ClampAll();
    /// Stops the source that yields to this one; false when this one must yield.
    bool MakeRoomToPlay();
    /// Frees a voice held by a source that yields to this one; false when none does.
    bool FreeVoiceForThis();
    /// Silent from here on, playing on from `seconds` into the clip.
    void BecomeVirtual(double seconds);
    /// Heard again at the place it has reached; false when no voice can be had.
    bool BecomeAudible();
    void ForgetVirtual();
    /// Continues a source paused here (or held by a disable) unless the voices are
    /// full of more important ones, in which case it continues unheard.
    void ResumeWithinLimit();
    /// The audible sources playing now other than this one, and the one among them that yields first.
    int AudibleOthers(AudioSource*& weakest) const;

    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;
    int priority = 128;
    float pitch = 1.0f;
    float panStereo = 0.0f;
    float spatialBlend = 0.0f;
    float reverbZoneMix = 1.0f;
    float dopplerLevel = 1.0f;
    float spread = 0.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    std::weak_ptr<AudioDevice> device;
    int voice = 0;
    bool isAutoPlayPending = true;
    VoiceMix lastMix;
    long long playOrder = 0; // when it last started, for the oldest-yields rule
    bool isVirtual = false;
    bool isVirtualPaused = false;
    double virtualSeconds = 0;          // where in the clip a virtual source is
    bool isVoiceHeldForVirtual = false; // its voice is paused where it was when it went virtual
    bool isResumeOnEnable = false;      // was playing when disabled
    bool isPausedHere = false;          // paused by Pause while playing (heard)
    glm::vec3 velocity{0.0f};
    glm::vec3 lastPosition{0.0f};
    bool hasLastPosition = false;
};

} // namespace engine
