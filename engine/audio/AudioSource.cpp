#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/object/GameObject.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

namespace {
// Sources that hold a voice, for the per-frame spatial refresh and voice stealing.
std::vector<AudioSource*>& Voiced() {
    thread_local std::vector<AudioSource*> list;
    return list;
}
// Sources that play over the voice limit, silent, waiting for a voice to be free.
std::vector<AudioSource*>& Virtual() {
    thread_local std::vector<AudioSource*> list;
    return list;
}
constexpr int DEFAULT_MAX_PLAYING_VOICES = 32;
thread_local int maxPlayingVoices = DEFAULT_MAX_PLAYING_VOICES;
thread_local long long playCounter = 0;

// The listener's motion over the last frame, for the doppler shift.
struct ListenerMotion {
    int listenerId = 0;
    glm::vec3 lastPosition{0.0f};
    glm::vec3 velocity{0.0f};
};
ListenerMotion& Listener() {
    thread_local ListenerMotion motion;
    return motion;
}

/// Whether `a` gives way to `b`: less important, or as important and older.
bool Yields(int aPriority, long long aOrder, int bPriority, long long bOrder) {
    return aPriority != bPriority ? aPriority > bPriority : aOrder < bOrder;
}
} // namespace

int AudioSource::MaxPlayingVoices() { return maxPlayingVoices; }
void AudioSource::SetMaxPlayingVoices(int count) { maxPlayingVoices = std::max(count, 1); }

AudioSource::~AudioSource() {
    ForgetVirtual();
    ReleaseVoice();
}

void AudioSource::Awake() { ClampAll(); }

void AudioSource::Start() {
    if (isAutoPlayPending && playOnAwake && clip) Play();
    isAutoPlayPending = false;
}

void AudioSource::OnEnable() {
    if (!isResumeOnEnable) return;
    isResumeOnEnable = false;
    ResumeWithinLimit();
}

void AudioSource::ResumeWithinLimit() {
    isPausedHere = false;
    if (isVirtual) {
        isVirtualPaused = false;
        return;
    }
    std::shared_ptr<AudioDevice> d;
    int v = LiveVoice(d);
    if (!v) return;
    AudioSource* weakest = nullptr;
    if (AudibleOthers(weakest) >= maxPlayingVoices) {
        if (!Yields(weakest->priority, weakest->playOrder, priority, playOrder)) {
            BecomeVirtual(d->PlaybackSeconds(v));
            isVoiceHeldForVirtual = true; // paused where it was
            return;
        }
        weakest->BecomeVirtual(weakest->Time());
    }
    d->Resume(v);
}

void AudioSource::OnDisable() {
    // Silent while disabled; a source that was playing goes on when enabled again.
    isResumeOnEnable = IsPlaying();
    isPausedHere = false; // a paused source stops
    if (isVirtual) {
        isVirtualPaused = true;
        if (!isResumeOnEnable) ForgetVirtual();
        return;
    }
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) {
        if (isResumeOnEnable)
            d->Pause(v);
        else
            d->Stop(v);
    }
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
    if (!voice && FreeVoiceForThis()) voice = current->CreateVoice();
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
    isVoiceHeldForVirtual = false;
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
    in.spread = spread;
    in.dopplerLevel = dopplerLevel;
    if (spatialBlend > 0) {
        in.sourcePosition = GetTransform().Position();
        in.sourceVelocity = velocity;
        if (AudioListener* listener = AudioListener::Active()) {
            in.listenerPosition = listener->GetTransform().Position();
            in.listenerRotation = listener->GetTransform().Rotation();
            if (Listener().listenerId == listener->GetInstanceID()) in.listenerVelocity = Listener().velocity;
        }
    }
    lastMix = ComputeVoiceMix(in);
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) d->SetMix(v, lastMix);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    clip = std::move(value);
    ForgetVirtual();
    isResumeOnEnable = false;
    isPausedHere = false;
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
    float clamped = std::clamp(value, 0.0f, 1.0f);
    // Sound fades set the volume every frame, mostly to what it already is. A flat
    // (2D) mix depends on the settings alone, and every other setter pushes its own
    // change, so the mix already sent is still right; a spatial mix also follows
    // positions and is recomputed.
    if (clamped == volume && spatialBlend <= 0) return;
    volume = clamped;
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

void AudioSource::SetDopplerLevel(float value) {
    dopplerLevel = std::clamp(value, 0.0f, 5.0f);
    PushMix();
}

void AudioSource::SetSpread(float value) {
    spread = std::clamp(value, 0.0f, 360.0f);
    PushMix();
}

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
    isResumeOnEnable = false;
    isPausedHere = false;
    ForgetVirtual();
    int v = EnsureVoice();
    std::shared_ptr<AudioDevice> d = device.lock();
    if (v && d && MakeRoomToPlay()) {
        d->Play(v);
        playOrder = ++playCounter;
        return;
    }
    if (!clip) return;
    // Over the limit, or no voice to be had: it plays on unheard until one is free.
    if (v && d) d->Stop(v);
    playOrder = ++playCounter;
    BecomeVirtual(0.0);
}

int AudioSource::AudibleOthers(AudioSource*& weakest) const {
    int count = 0;
    weakest = nullptr;
    for (AudioSource* other : Voiced()) {
        if (other == this || !other->IsAudible()) continue;
        ++count;
        if (!weakest || Yields(other->priority, other->playOrder, weakest->priority, weakest->playOrder)) weakest = other;
    }
    return count;
}

bool AudioSource::MakeRoomToPlay() {
    AudioSource* weakest = nullptr;
    if (AudibleOthers(weakest) < maxPlayingVoices) return true;
    // The newcomer counts as the youngest: among equals the oldest sound gives way.
    if (!Yields(weakest->priority, weakest->playOrder, priority, playCounter + 1)) return false;
    weakest->BecomeVirtual(weakest->Time());
    return true;
}

bool AudioSource::FreeVoiceForThis() {
    // An idle voice first (its source gets a new one when it plays again), then one
    // that a virtual source keeps, then the voice of the audible source that yields
    // to this one (which plays on, virtual).
    AudioSource* victim = nullptr;
    for (AudioSource* other : Voiced())
        if (other != this && !other->IsPlaying() && !other->isVirtual && (!victim || other->playOrder < victim->playOrder))
            victim = other;
    if (!victim)
        for (AudioSource* other : Voiced())
            if (other != this && other->isVirtual &&
                (!victim || Yields(other->priority, other->playOrder, victim->priority, victim->playOrder)))
                victim = other;
    if (!victim) {
        for (AudioSource* other : Voiced())
            if (other != this && other->IsAudible() &&
                (!victim || Yields(other->priority, other->playOrder, victim->priority, victim->playOrder)))
                victim = other;
        if (victim && !Yields(victim->priority, victim->playOrder, priority, playCounter + 1)) return false;
    }
    if (!victim) return false;
    if (victim->IsAudible()) victim->BecomeVirtual(victim->Time());
    victim->ReleaseVoice();
    return true;
}

void AudioSource::BecomeVirtual(double seconds) {
    std::shared_ptr<AudioDevice> d;
    int v = LiveVoice(d);
    isVoiceHeldForVirtual = v && d->IsPlaying(v);
    if (isVoiceHeldForVirtual) d->Pause(v);
    virtualSeconds = seconds;
    isVirtualPaused = false;
    if (!isVirtual) Virtual().push_back(this);
    isVirtual = true;
}

bool AudioSource::BecomeAudible() {
    bool isHeld = isVoiceHeldForVirtual;
    int v = EnsureVoice(); // a new voice (another device) is not the one held
    std::shared_ptr<AudioDevice> d = device.lock();
    if (!v || !d) return false;
    isHeld = isHeld && isVoiceHeldForVirtual;
    double at = virtualSeconds;
    ForgetVirtual();
    if (isHeld) {
        d->SetPlaybackSeconds(v, at);
        d->Resume(v);
    } else {
        d->Play(v);
        d->SetPlaybackSeconds(v, at);
    }
    return true;
}

void AudioSource::ForgetVirtual() {
    if (!isVirtual) return;
    isVirtual = isVirtualPaused = isVoiceHeldForVirtual = false;
    auto& list = Virtual();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void AudioSource::Stop() {
    isAutoPlayPending = false;
    isResumeOnEnable = false;
    isPausedHere = false;
    ForgetVirtual();
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) d->Stop(v);
}

void AudioSource::Pause() {
    isAutoPlayPending = false;
    isResumeOnEnable = false;
    if (isVirtual) {
        isVirtualPaused = true;
        return;
    }
    std::shared_ptr<AudioDevice> d;
    int v = LiveVoice(d);
    if (!v) return;
    if (d->IsPlaying(v)) isPausedHere = true;
    d->Pause(v);
}

void AudioSource::UnPause() {
    isAutoPlayPending = false;
    if (isVirtual || isPausedHere) {
        ResumeWithinLimit();
        return;
    }
    std::shared_ptr<AudioDevice> d;
    if (int v = LiveVoice(d)) d->Resume(v);
}

bool AudioSource::IsPlaying() const {
    if (isVirtual) return !isVirtualPaused;
    std::shared_ptr<AudioDevice> d;
    int v = LiveVoice(d);
    return v && d->IsPlaying(v);
}

bool AudioSource::IsAudible() const {
    if (isVirtual) return false;
    std::shared_ptr<AudioDevice> d;
    int v = LiveVoice(d);
    return v && d->IsPlaying(v);
}

double AudioSource::Time() const {
    if (isVirtual) return virtualSeconds;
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

void AudioSource::RefreshSpatialVoices(float deltaTime) {
    ListenerMotion& ears = Listener();
    if (AudioListener* listener = AudioListener::Active()) {
        glm::vec3 position = listener->GetTransform().Position();
        bool same = ears.listenerId == listener->GetInstanceID();
        ears.velocity = same && deltaTime > 0 ? (position - ears.lastPosition) / deltaTime : glm::vec3(0.0f);
        ears.listenerId = listener->GetInstanceID();
        ears.lastPosition = position;
    } else {
        ears = ListenerMotion{};
    }
    // By index, without a copy of the list each frame: a refresh never adds or
    // removes voices, and should a pushed mix do so anyway, no iterator is left dangling.
    const std::vector<AudioSource*>& list = Voiced();
    for (size_t i = 0; i < list.size(); ++i) {
        AudioSource* source = list[i];
        if (source->spatialBlend <= 0) continue;
        glm::vec3 position = source->GetTransform().Position();
        if (deltaTime > 0) {
            source->velocity = source->hasLastPosition ? (position - source->lastPosition) / deltaTime : glm::vec3(0.0f);
            source->lastPosition = position;
            source->hasLastPosition = true;
        }
        source->PushMix();
    }
}

void AudioSource::AdvanceVirtualVoices(double realSeconds) {
    auto& list = Virtual();
    // Heard again while voices are free, the most important first. Before their
    // time moves on: the device moves a voice heard again on by this frame.
    while (!list.empty()) {
        AudioSource* best = nullptr;
        for (AudioSource* source : list)
            if (!source->isVirtualPaused && source->IsActiveAndEnabled() &&
                (!best || Yields(best->priority, best->playOrder, source->priority, source->playOrder)))
                best = source;
        AudioSource* weakest = nullptr;
        if (!best || best->AudibleOthers(weakest) >= maxPlayingVoices || !best->BecomeAudible()) break;
    }
    if (!(realSeconds > 0) || AudioDevice::Current()->IsPaused()) return;
    // By index from the end: a clip that ends leaves the list.
    for (size_t i = list.size(); i-- > 0;) {
        AudioSource* source = list[i];
        if (source->isVirtualPaused) continue;
        double length = source->clip ? source->clip->Length() : 0.0;
        source->virtualSeconds += realSeconds * std::abs(source->lastMix.pitch);
        if (source->virtualSeconds < length) continue;
        if (source->loop && length > 0) {
            source->virtualSeconds = std::fmod(source->virtualSeconds, length);
        } else {
            source->ForgetVirtual(); // it has ended unheard
            std::shared_ptr<AudioDevice> d;
            if (int v = source->LiveVoice(d)) d->Stop(v);
        }
    }
}

int AudioSource::LiveVoiceCount() { return static_cast<int>(Voiced().size()); }

} // namespace engine
