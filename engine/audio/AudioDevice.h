#pragma once
// AudioDevice: where voices are mixed. One interface, two backends: OpenAL Soft
// (a sound card, or its loopback device rendering into a WAV file) and null (no
// output; playback positions advance with the frame clock and every play is
// recorded for tests).
//
// Game code never talks to a device: AudioSource owns a voice on the current
// device and AudioSystem installs the device and advances it once per frame.
//
//   auto device = AudioDevice::Current();        // the installed one, else a fallback null device
//   int voice = device->CreateVoice();
//   device->SetClip(voice, clip); device->Play(voice);
//   device->Advance(1.0 / 60.0);                 // AudioSystem does this after every frame
//
// Voices are plain ids, 0 meaning none. Calls with an unknown id do nothing.
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class AudioClip;

/// What a voice's sound does, already worked out from the source and the listener.
struct VoiceMix {
    float gain = 1.0f;  ///< 0..1, mute and distance included
    float pitch = 1.0f; ///< playback rate, > 0
    /// Unit direction from the listener to the sound in listener space (+x right,
    /// +y up, +z ahead); the backend pans by it and applies no attenuation of its own.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// One line for logs: the backend and its output.
    virtual std::string Describe() const = 0;

    /// A new stopped voice, or 0 when the backend has none left.
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    /// Stops the voice and gives it this clip (null: it plays nothing).
    virtual void SetClip(int voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
    virtual void SetMix(int voice, const VoiceMix& mix) = 0;
    /// From the beginning, also when playing or paused. Without a clip nothing plays.
    virtual void Play(int voice) = 0;
    virtual void Stop(int voice) = 0;
    /// Pause keeps the position; Resume continues a paused voice and does nothing otherwise.
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    /// Playing and not paused. A whole-device pause does not change it.
    virtual bool IsPlaying(int voice) const = 0;
    /// Position in the clip, seconds.
    virtual double PlaybackSeconds(int voice) const = 0;
    /// Moves a playing or paused voice to `seconds` into its clip (wrapped when it
    /// loops, else an end past the clip ends it); nothing for a stopped voice.
    virtual void SetPlaybackSeconds(int voice, double seconds) = 0;
    virtual int PlayingVoiceCount() const = 0;

    /// Pauses (true) or resumes all output at once, keeping every voice's state.
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
    /// `seconds` of real time have passed (once per frame).
    virtual void Advance(double seconds) = 0;

    /// The device installed last and still installed, else the process's fallback
    /// null device (made on first use), so that sources work in any test.
    static std::shared_ptr<AudioDevice> Current();
    /// AudioSystem only.
    static void Install(std::shared_ptr<AudioDevice> device);
    static void Uninstall(const AudioDevice* device);
    /// A fresh fallback null device (its record empty).
    static void ResetFallbackForTests();
};

} // namespace engine
