#include "engine/audio/AudioSystem.h"

#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioDevice.h"
#include "engine/audio/openal/OpenAlAudioDevice.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"

namespace engine {

std::unique_ptr<AudioSystem> AudioSystem::Install(Runtime& runtime, const AudioSettings& settings) {
    return std::unique_ptr<AudioSystem>(new AudioSystem(runtime, settings));
}

AudioSystem::AudioSystem(Runtime& r, const AudioSettings& settings) : runtime(&r) {
    std::string why;
    if (!settings.recordFile.empty()) {
        // The loopback device needs no output driver; keep OpenAL from probing sound
        // servers (which write under the home folder) unless the caller chose one.
        setenv("ALSOFT_DRIVERS", "null", 0);
        device = openal::OpenLoopback(settings.recordFile, settings.recordSampleRate, why);
        isRecording = device != nullptr;
        if (!device) Log::Warning("audio: cannot record to ", settings.recordFile.string(), " (", why, "); sound is off");
    } else if (settings.output == AudioSettings::Output::Device) {
        device = openal::OpenDevice(why);
        if (!device) Log::Warning("audio: no audio device (", why, "); sound is off");
    }
    if (!device) device = std::make_shared<NullAudioDevice>();
    AudioDevice::Install(device);
    lastApplicationPaused = runtime->IsApplicationPaused();
    if (lastApplicationPaused) device->SetPaused(true);

    auto alive = std::make_shared<int>(0);
    hookAlive = alive;
    // Real time from the double clock: float frame deltas would drift a long recording.
    lastUnscaledTime = Time::UnscaledTime();
    hookId = runtime->AddPhaseHook(FramePhase::EndOfFrame, [this, alive] {
        double now = Time::UnscaledTime();
        EndFrame(now - lastUnscaledTime);
        lastUnscaledTime = now;
    });
}

AudioSystem::~AudioSystem() {
    if (!hookAlive.expired()) runtime->RemovePhaseHook(hookId);
    AudioDevice::Uninstall(device.get());
}

void AudioSystem::SetPaused(bool paused) { device->SetPaused(paused); }

bool AudioSystem::IsPaused() const { return device->IsPaused(); }

void AudioSystem::EndFrame(double realSeconds) {
    bool applicationPaused = runtime->IsApplicationPaused();
    if (applicationPaused != lastApplicationPaused) {
        lastApplicationPaused = applicationPaused;
        device->SetPaused(applicationPaused);
    }
    AudioSource::RefreshSpatialVoices(Time::DeltaTime());
    AudioSource::AdvanceVirtualVoices(realSeconds);
    device->Advance(realSeconds);
}

} // namespace engine
