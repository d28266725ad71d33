#include "core/sound/Audio.h"

#include <algorithm>

#include "core/sound/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"

namespace Tessel::Core::Sound {

namespace {

engine::Transform* ManagerTransform() {
    engine::GameObject* manager = SoundManager::ManagerObject();
    return manager ? &manager->GetTransform() : nullptr;
}

// NaN (0 / 0: no time over no duration) counts as no progress.
double Clamp01(double value) {
    if (!(value > 0.0)) return 0.0;
    return value > 1.0 ? 1.0 : value;
}

bool ApplicationHasFocus() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    return !runtime || !runtime->IsApplicationPaused();
}

} // namespace

thread_local int Audio::audioCounter = 0;

Audio::Audio(AudioType audioType, std::shared_ptr<engine::AudioClip> clipValue, bool loopValue, bool persistValue,
             float volumeValue, float fadeInValue, float fadeOutValue, engine::Transform* transform)
    : audioId(audioCounter++), type(audioType) {
    SetClip(std::move(clipValue));
    SetSourceTransform(transform);
    SetLoop(loopValue);
    persist = persistValue;

    targetVolume = initTargetVolume = volumeValue;
    tempFadeSeconds = -1.0f;
    fadeInSeconds = fadeInValue;
    fadeOutSeconds = fadeOutValue;
    volume = 0.0f;
    pooled = false;

    SetMute(false);
    SetPriority(128);
    SetPitch(1.0f);
    SetStereoPan(0.0f);
    if (transform && transform != ManagerTransform()) SetSpatialBlend(1.0f);
    SetReverbZoneMix(1.0f);
    SetDopplerLevel(1.0f);
    SetSpread(0.0f);
    SetRolloffMode(engine::AudioRolloffMode::Logarithmic);
    SetMin3DDistance(1.0f);
    SetMax3DDistance(500.0f);

    activated = isPlaying = paused = false;
}

Audio::~Audio() { DestroyAudioSource(); }

void Audio::DestroyAudioSource() {
    engine::AudioSource* source = audioSource.Get();
    audioSource.Reset();
    if (!source) return;
    if (engine::Scene* scene = source->GetGameObject().GetScene()) scene->DestroyImmediate(*source);
}

void Audio::CreateAudiosource() {
    if (!sourceTransform) sourceTransform = engine::Ref<engine::Transform>(ManagerTransform());
    engine::Transform* home = sourceTransform.Get();
    if (!home) return; // no scene to put a source in
    auto* source = home->GetGameObject().AddComponent<engine::AudioSource>();
    audioSource = engine::Ref<engine::AudioSource>(source);
    source->SetClip(clip);
    source->SetLoop(loop);
    source->SetMute(mute);
    source->SetVolume(volume);
    source->SetPriority(priority);
    source->SetPitch(pitch);
    source->SetPanStereo(stereoPan);
    source->SetSpatialBlend(spatialBlend);
    source->SetReverbZoneMix(reverbZoneMix);
    source->SetDopplerLevel(dopplerLevel);
    source->SetSpread(spread);
    source->SetRolloffMode(rolloffMode);
    source->SetMaxDistance(max3DDistance);
    source->SetMinDistance(min3DDistance);
}

void Audio::SetClip(std::shared_ptr<engine::AudioClip> value) {
    clip = std::move(value);
    if (auto* s = audioSource.Get()) s->SetClip(clip);
}

void Audio::SetLoop(bool value) {
    loop = value;
    if (auto* s = audioSource.Get()) s->SetLoop(loop);
}

void Audio::SetMute(bool value) {
    mute = value;
    if (auto* s = audioSource.Get()) s->SetMute(mute);
}

void Audio::SetPriority(int value) {
    priority = std::clamp(value, 0, 256);
    if (auto* s = audioSource.Get()) s->SetPriority(priority);
}

void Audio::SetPitch(float value) {
    pitch = std::clamp(value, -3.0f, 3.0f);
    if (auto* s = audioSource.Get()) s->SetPitch(pitch);
}

void Audio::SetStereoPan(float value) {
    stereoPan = std::clamp(value, -1.0f, 1.0f);
    if (auto* s = audioSource.Get()) s->SetPanStereo(stereoPan);
}

void Audio::SetSpatialBlend(float value) {
    spatialBlend = std::clamp(value, 0.0f, 1.0f);
    if (auto* s = audioSource.Get()) s->SetSpatialBlend(spatialBlend);
}

void Audio::SetReverbZoneMix(float value) {
    reverbZoneMix = std::clamp(value, 0.0f, 1.1f);
    if (auto* s = audioSource.Get()) s->SetReverbZoneMix(reverbZoneMix);
}

void Audio::SetDopplerLevel(float value) {
    dopplerLevel = std::clamp(value, 0.0f, 5.0f);
    if (auto* s = audioSource.Get()) s->SetDopplerLevel(dopplerLevel);
}

void Audio::SetSpread(float value) {
    spread = std::clamp(value, 0.0f, 360.0f);
    if (auto* s = audioSource.Get()) s->SetSpread(spread);
}

void Audio::SetRolloffMode(engine::AudioRolloffMode value) {
    rolloffMode = value;
    if (auto* s = audioSource.Get()) s->SetRolloffMode(rolloffMode);
}

void Audio::SetMax3DDistance(float value) {
    max3DDistance = std::max(value, 0.01f);
    if (auto* s = audioSource.Get()) s->SetMaxDistance(max3DDistance);
}

void Audio::SetMin3DDistance(float value) {
    min3DDistance = std::max(value, 0.0f);
    if (auto* s = audioSource.Get()) s->SetMinDistance(min3DDistance);
}

void Audio::SetSourceTransform(engine::Transform* value) {
    sourceTransform = engine::Ref<engine::Transform>(value ? value : ManagerTransform());
}

void Audio::Play() { Play(initTargetVolume); }

void Audio::Play(float level) {
    if (pooled) {
        if (!SoundManager::RestoreAudioFromPool(type, audioId)) return;
        pooled = false;
    }
    if (!audioSource) CreateAudiosource();
    if (auto* s = audioSource.Get()) s->Play();
    isPlaying = true;
    // A play after a Stop whose fade has not ended cancels it: left set, the stop
    // would end this new playback whenever its level next came to 0.
    stopping = false;
    targetVolume = level;
    fadeInterpolater = 0.0;
    onFadeStartVolume = volume;
}

void Audio::Stop() {
    targetVolume = 0.0f;
    stopping = true;
    fadeInterpolater = 0.0;
    onFadeStartVolume = volume;
}

void Audio::Pause() {
    if (auto* s = audioSource.Get()) s->Pause();
    paused = true;
}

void Audio::UnPause() {
    if (auto* s = audioSource.Get()) s->UnPause();
    paused = false;
}

void Audio::Resume() { UnPause(); }

void Audio::SetVolume(float level) { SetVolume(level, level > targetVolume ? fadeInSeconds : fadeOutSeconds); }

void Audio::SetVolume(float level, float fadeSeconds) {
    targetVolume = std::clamp(level, 0.0f, 1.0f);
    tempFadeSeconds = fadeSeconds;
    fadeInterpolater = 0.0;
    onFadeStartVolume = volume;
}

void Audio::SetVolume(float level, float fadeSeconds, float startVolume) {
    targetVolume = std::clamp(level, 0.0f, 1.0f);
    tempFadeSeconds = fadeSeconds;
    fadeInterpolater = 0.0;
    onFadeStartVolume = startVolume;
}

void Audio::Set3DDistances(float min, float max) {
    SetMin3DDistance(min);
    SetMax3DDistance(max);
}

void Audio::Update() {
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    activated = true;

    if (volume != targetVolume) {
        fadeInterpolater += engine::Time::UnscaledDeltaTime();
        float duration = tempFadeSeconds != -1.0f ? tempFadeSeconds : volume > targetVolume ? fadeOutSeconds : fadeInSeconds;
        volume =
            onFadeStartVolume + (targetVolume - onFadeStartVolume) * static_cast<float>(Clamp01(fadeInterpolater / duration));
    } else if (tempFadeSeconds != -1.0f) {
        tempFadeSeconds = -1.0f;
    }

    float category = type == AudioType::Music   ? SoundManager::GlobalMusicVolume()
                     : type == AudioType::Sound ? SoundManager::GlobalSoundsVolume()
                                                : SoundManager::GlobalUISoundsVolume();
    source->SetVolume(volume * category * SoundManager::GlobalVolume());

    if (volume == 0.0f && stopping) {
        source->Stop();
        stopping = isPlaying = paused = false;
    }

    bool sourcePlaying = source->IsPlaying();
    if (sourcePlaying != isPlaying && ApplicationHasFocus()) isPlaying = sourcePlaying;
}

} // namespace Tessel::Core::Sound
