#pragma once
// AudioSystem: the audio service of one Runtime. It chooses and installs the audio
// device, keeps the listener and 3D sources up to date and advances the device
// after every frame by the frame's real time.
//
//   AudioSettings settings;
//   settings.output = headless ? AudioSettings::Output::Null : AudioSettings::Output::Device;
//   settings.recordFile = "run.wav";          // optional: record the mix instead
//   auto audio = engine::AudioSystem::Install(runtime, settings);   // lives as long as `audio`
//   audio->SetPaused(true);                   // with the application's pause: silent at once
//
// Device choice: with a record file, OpenAL Soft's loopback device renders every
// frame's time worth of samples into that WAV file (no sound card needed; at any
// simulation speed the file holds what a player would hear). Otherwise Output::Device
// opens the default OpenAL output, and Output::Null uses the null backend. When a
// device cannot be had, one warning line says so and the null backend takes over.
//
// The device also follows the runtime's application pause on its own (checked at the
// end of every frame); SetPaused makes it immediate, for when frames stop running.
#include <filesystem>
#include <memory>

namespace engine {

class AudioDevice;
class Runtime;

struct AudioSettings {
    enum class Output { Device, Null };
    Output output = Output::Device;
    /// Non-empty: render through the loopback device into this WAV file.
    std::filesystem::path recordFile;
    /// Hz of the recording (stereo, 16-bit).
    int recordSampleRate = 44100;
};

class AudioSystem {
public:
    static std::unique_ptr<AudioSystem> Install(Runtime& runtime, const AudioSettings& settings);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioDevice& Device() { return *device; }
    /// True when the loopback device records into the settings' file.
    bool IsRecording() const { return isRecording; }

    /// Pauses (true) or resumes all sound at once; every source keeps its state.
    void SetPaused(bool paused);
    bool IsPaused() const;

    /// One frame's work (the installed hook calls it after every frame).
    void EndFrame(double realSeconds);

private:
    AudioSystem(Runtime& runtime, const AudioSettings& settings);

    std::shared_ptr<AudioDevice> device;
    Runtime* runtime;
    std::weak_ptr<void> hookAlive; // expires when the runtime drops its hooks
    int hookId = 0;
    bool isRecording = false;
    bool lastApplicationPaused = false;
    double lastUnscaledTime = 0;
};

} // namespace engine
