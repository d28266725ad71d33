#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/object/GameObject.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

namespace {
// Sources that hold a voice, for the per-frame spatial refresh.
std::vector<AudioSource*>& Voiced() {
    static std::vector<AudioSource*> list;
    return list;
}
} // namespace

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::Awake() { ClampAll(); }

void AudioSource::Start() {
    if (isAutoPlayPending && playOnAwake && clip) Play();
    isAutoPlayPending = false;
}

void AudioSource::OnDisable() {
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) d->Stop(v);
}

void AudioSource::ClampAll() {
    SetVolume(volume);
    SetPriority(priority);
    SetPitch(pitch);
    SetPanStereo(panStereo);
    SetSpatialBlend(spatialBlend);
    SetReverbZoneMix(reverbZoneMix);
    SetDopplerLevel(dopplerLevel);
    SetSpread(spread);
    SetMinDistance(minDistance);
    SetMaxDistance(maxDistance);
}

int AudioSource::LiveVoice(std::shared_ptr<AudioDevice>& outDevice) const {
    if (!voice) return 0;
    outDevice = device.lock();
    return outDevice ? voice : 0;
}

int AudioSource::EnsureVoice() {
    std::shared_ptr<AudioDevice> current = AudioDevice::Current();
    std::shared_ptr<AudioDevice> held = device.lock();
    if (voice && held == current) return voice;
    ReleaseVoice();
    voice = current->CreateVoice();
    if (!voice) return 0;
    device = current;
    Voiced().push_back(this);
    current->SetClip(voice, clip);
    current->SetLoop(voice, loop);
    PushMix();
    return voice;
}

void AudioSource::ReleaseVoice() {
    if (!voice) return;
    if (auto d = device.lock()) d->DestroyVoice(voice);
    voice = 0;
    device.reset();
    auto& list = Voiced();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

VoiceMix AudioSource::CurrentMix() const { return lastMix; }

void AudioSource::PushMix() {
    MixInput in;
    in.volume = volume;
    in.mute = mute;
    in.pitch = pitch;
    in.stereoPan = panStereo;
    in.spatialBlend = spatialBlend;
    in.rolloffMode = rolloffMode;
    in.minDistance = minDistance;
    in.maxDistance = maxDistance;
    if (spatialBlend > 0) {
        in.sourcePosition = GetTransform().Position();
        if (AudioListener* listener = AudioListener::Active()) {
            in.listenerPosition = listener->GetTransform().Position();
            in.listenerRotation = listener->GetTransform().Rotation();
        }
    }
    lastMix = ComputeVoiceMix(in);
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) d->SetMix(v, lastMix);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    clip = std::move(value);
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) d->SetClip(v, clip);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) d->SetLoop(v, loop);
}

void AudioSource::SetMute(bool value) {
    mute = value;
    PushMix();
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    PushMix();
}

void AudioSource::SetPriority(int value) { priority = std::clamp(value, 0, 256); }

void AudioSource::SetPitch(float value) {
    pitch = std::clamp(value, -3.0f, 3.0f);
    PushMix();
}

void AudioSource::SetPanStereo(float value) {
    panStereo = std::clamp(value, -1.0f, 1.0f);
    PushMix();
}

void AudioSource::SetSpatialBlend(float value) {
    spatialBlend = std::clamp(value, 0.0f, 1.0f);
    PushMix();
}

void AudioSource::SetReverbZoneMix(float value) { reverbZoneMix = std::clamp(value, 0.0f, 1.1f); }
void AudioSource::SetDopplerLevel(float value) { dopplerLevel = std::clamp(value, 0.0f, 5.0f); }
void AudioSource::SetSpread(float value) { spread = std::clamp(value, 0.0f, 360.0f); }

void AudioSource::SetRolloffMode(AudioRolloffMode value) {
    rolloffMode = value;
    PushMix();
}

void AudioSource::SetMinDistance(float value) {
    minDistance = std::max(value, 0.0f);
    PushMix();
}

void AudioSource::SetMaxDistance(float value) {
    maxDistance = std::max(value, 0.01f);
    PushMix();
}

void AudioSource::Play() {
    isAutoPlayPending = false;
    if (!IsActiveAndEnabled()) {
        Log::Warning("cannot play ", Describe(), ": the source is not active and enabled");
        return;
    }
    int v = EnsureVoice();
    if (!v) return;
    if (auto d = device.lock()) d->Play(v);
}

void AudioSource::Stop() {
    isAutoPlayPending = false;
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) d->Stop(v);
}

void AudioSource::Pause() {
    isAutoPlayPending = false;
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) d->Pause(v);
}

void AudioSource::UnPause() {
    isAutoPlayPending = false;
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) d->Resume(v);
}

bool AudioSource::IsPlaying() const {
    std::shared_ptr<AudioDevice> d;
    int v = LiveVoice(d);
    return v && d->IsPlaying(v);
}

double AudioSource::Time() const {
    std::shared_ptr<AudioDevice> d;
    int v = LiveVoice(d);
    return v ? d->PlaybackSeconds(v) : 0.0;
}

void AudioSource::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("clip", clip);
    v("playOnAwake", playOnAwake);
    v("loop", loop);
    v("mute", mute);
    v("volume", volume);
    v("priority", priority);
    v("pitch", pitch);
    v("panStereo", panStereo);
    v("spatialBlend", spatialBlend);
    v("reverbZoneMix", reverbZoneMix);
    v("dopplerLevel", dopplerLevel);
    v("spread", spread);
    v("rolloffMode", rolloffMode);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
}

void AudioSource::RefreshSpatialVoices() {
    // Copy: a refresh never adds or removes voices, but stay safe against re-entry.
    std::vector<AudioSource*> list = Voiced();
    for (AudioSource* source : list)
        if (source->spatialBlend > 0) source->PushMix();
}

int AudioSource::LiveVoiceCount() { return static_cast<int>(Voiced().size()); }

} // namespace engine
