#include "core/sound/SoundManager.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/sound/SoundLocalAssets.h"
#include "core/sound/SoundRegistration.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/resources/Resources.h"

namespace Tessel::Core::Sound {

namespace {

using Channels = std::map<int, std::unique_ptr<Audio>>;
using AudioType = Audio::AudioType;

struct ManagerState {
    std::shared_ptr<SoundLocalAssets> audioLocalAssets;
    bool ignoreDuplicateMusic = true;
    bool ignoreDuplicateSounds = false;
    bool ignoreDuplicateUISounds = false;
    float globalVolume = 1.0f;
    float globalMusicVolume = 1.0f;
    float globalSoundsVolume = 1.0f;
    float globalUISoundsVolume = 1.0f;
    int currentMusicId = -1;
    bool _muteMusic = false;
    bool _muteSound = false;
    engine::Ref<SoundManager> instance;
    Channels musicAudio;
    Channels soundsAudio;
    Channels UISoundsAudio;
    Channels audioPool;
    std::vector<int> poolOrder;  // pooled ids, longest pooled first
    bool initialized = false;
    bool isStaticInitDone = false;
};

ManagerState& S() {
    thread_local ManagerState state;
    return state;
}

Channels& Live(AudioType type) {
    switch (type) {
    case AudioType::Music: return S().musicAudio;
    case AudioType::Sound: return S().soundsAudio;
    case AudioType::UISound: break;
    }
    return S().UISoundsAudio;
}

bool IgnoreDuplicates(AudioType type) {
    switch (type) {
    case AudioType::Music: return S().ignoreDuplicateMusic;
    case AudioType::Sound: return S().ignoreDuplicateSounds;
    case AudioType::UISound: break;
    }
    return S().ignoreDuplicateUISounds;
}

std::vector<int> Ids(const Channels& channels) {
    std::vector<int> ids;
    ids.reserve(channels.size());
    for (auto& [id, audio] : channels) ids.push_back(id);
    return ids;
}

void ForgetPooledId(int id) {
    auto& order = S().poolOrder;
    order.erase(std::remove(order.begin(), order.end(), id), order.end());
}

/// Keeps the pool within its bound: the longest pooled sound or UI sound goes
/// first, music only when nothing else is left.
void TrimPool() {
    auto& state = S();
    while (state.audioPool.size() > SoundManager::POOL_LIMIT && !state.poolOrder.empty()) {
        auto victim = std::find_if(state.poolOrder.begin(), state.poolOrder.end(), [&](int id) {
            auto it = state.audioPool.find(id);
            return it != state.audioPool.end() && it->second->Type() != AudioType::Music;
        });
        if (victim == state.poolOrder.end()) victim = state.poolOrder.begin();
        int id = *victim;
        state.poolOrder.erase(victim);
        state.audioPool.erase(id);
    }
}

SoundManager* Instance() {
    auto& state = S();
    if (state.instance) return state.instance.Get();
    engine::Scene* scene = engine::Scene::CurrentOrNull();
    if (!scene) return nullptr;
    if (auto* found = scene->FindObjectOfType<SoundManager>()) {
        state.instance = engine::Ref<SoundManager>(found);
        return found;
    }
    engine::GameObject& object = scene->CreateGameObject("SoundManager");
    auto* manager = object.AddComponent<SoundManager>();
    state.instance = engine::Ref<SoundManager>(manager);
    object.AddComponent<engine::AudioListener>();
    // Also kept when made again after the first initialisation (a new scene).
    scene->DontDestroyOnLoad(object);
    return manager;
}

void Init() {
    auto& state = S();
    if (state.initialized) return;
    state.musicAudio.clear();
    state.soundsAudio.clear();
    state.UISoundsAudio.clear();
    state.audioPool.clear();
    state.poolOrder.clear();
    state.globalVolume = state.globalMusicVolume = state.globalSoundsVolume = state.globalUISoundsVolume = 1.0f;
    state.currentMusicId = -1;
    state.ignoreDuplicateMusic = true;
    state.ignoreDuplicateSounds = false;
    state.ignoreDuplicateUISounds = false;
    state.initialized = true;
    if (!state.audioLocalAssets) state.audioLocalAssets = engine::Resources::Load<SoundLocalAssets>("SoundLocalAssets");
    if (SoundManager* manager = state.instance.Get())
        if (engine::Scene* scene = manager->GetGameObject().GetScene()) scene->DontDestroyOnLoad(manager->GetGameObject());
}

/// The first use of any static member: find or make the manager, initialise, load the local clips.
void EnsureStatic() {
    auto& state = S();
    if (state.isStaticInitDone) return;
    state.isStaticInitDone = true;
    RegisterSoundTypes();
    Instance();
    Init();
    state.audioLocalAssets = engine::Resources::Load<SoundLocalAssets>("Sounds/SoundLocalAssets");
    if (!state.audioLocalAssets) state.audioLocalAssets = engine::Resources::Load<SoundLocalAssets>("Sound/SoundLocalAssets");
    if (!state.audioLocalAssets) state.audioLocalAssets = engine::Resources::Load<SoundLocalAssets>("SoundLocalAssets");
    if (!state.audioLocalAssets) engine::Log::Error("Can't find SoundLocalAssets");
}

Audio* Find(AudioType type, bool usePool, int audioID) {
    auto& live = Live(type);
    if (auto it = live.find(audioID); it != live.end()) return it->second.get();
    if (usePool) {
        auto& pool = S().audioPool;
        if (auto it = pool.find(audioID); it != pool.end() && it->second->Type() == type) return it->second.get();
    }
    return nullptr;
}

Audio* Find(AudioType type, bool usePool, const SoundManager::ClipRef& clip) {
    for (auto& [id, audio] : Live(type))
        if (audio->Clip() == clip && audio->Type() == type) return audio.get();
    if (usePool)
        for (auto& [id, audio] : S().audioPool)
            if (audio->Clip() == clip && audio->Type() == type) return audio.get();
    return nullptr;
}

int PrepareAudio(AudioType type, const SoundManager::ClipRef& clip, float volume, bool loop, bool persist,
                 float fadeInSeconds, float fadeOutSeconds, float /*currentMusicfadeOutSeconds*/,
                 engine::Transform* sourceTransform) {
    EnsureStatic();
    if (!clip) engine::Log::Error("[Quilby Sound Manager] Audio clip is null");
    if (IgnoreDuplicates(type))
        if (Audio* existing = Find(type, true, clip)) return existing->AudioID();
    auto audio = std::make_unique<Audio>(type, clip, loop, persist, volume, fadeInSeconds, fadeOutSeconds, sourceTransform);
    int id = audio->AudioID();
    Live(type)[id] = std::move(audio);
    return id;
}

void StopChannel(Audio& audio, float fadeOutSeconds) {
    if (fadeOutSeconds > 0) audio.SetFadeOutSeconds(fadeOutSeconds);
    audio.Stop();
}

void StopAllAudio(AudioType type, float fadeOutSeconds) {
    for (auto& [id, audio] : Live(type)) StopChannel(*audio, fadeOutSeconds);
}

/// The one live channel of the kind with this id; other ids do nothing.
void StopAudio(AudioType type, int audioID, float fadeOutSeconds) {
    auto& live = Live(type);
    if (auto it = live.find(audioID); it != live.end()) StopChannel(*it->second, fadeOutSeconds);
}

int PlayAudio(AudioType type, const SoundManager::ClipRef& clip, float volume, bool loop, bool persist,
              float fadeInSeconds, float fadeOutSeconds, float currentMusicfadeOutSeconds,
              engine::Transform* sourceTransform) {
    int id = PrepareAudio(type, clip, volume, loop, persist, fadeInSeconds, fadeOutSeconds, currentMusicfadeOutSeconds,
                          sourceTransform);
    bool ignore = IgnoreDuplicates(type);
    auto& state = S();
    Audio* channel = nullptr;
    bool mute = false;
    if (type == AudioType::Music) {
        if (state.currentMusicId == id) return id;
        SoundManager::StopAllMusic(currentMusicfadeOutSeconds);
        state.currentMusicId = id;
        channel = Find(AudioType::Music, ignore, id);
        mute = state._muteMusic;
    } else {
        channel = Find(type, ignore, id);
        mute = state._muteSound;
    }
    if (channel) {
        channel->SetMute(mute);
        channel->Play();
    }
    return id;
}

void UpdateChannels(Channels& live) {
    auto& state = S();
    // Runs for each kind of channel every frame: the ids are copied (an update may
    // pool its channel) into storage kept from one call to the next, taken out while
    // in use so that a nested call only costs an allocation.
    thread_local std::vector<int> kept;
    std::vector<int> ids = std::move(kept);
    ids.clear();
    for (auto& [id, audio] : live) ids.push_back(id);
    struct KeepStorage {
        std::vector<int>& ids;
        ~KeepStorage() { kept = std::move(ids); }
    } keep{ids};
    for (int id : ids) {
        auto it = live.find(id);
        if (it == live.end()) continue;
        Audio& audio = *it->second;
        audio.Update();
        if (audio.IsPlaying() || audio.Paused()) continue;
        std::unique_ptr<Audio> owned = std::move(it->second);
        live.erase(it);
        owned->DestroyAudioSource();
        owned->SetPooled(true);
        state.audioPool[id] = std::move(owned);
        state.poolOrder.push_back(id);
        TrimPool();
    }
}

void RemoveNonPersistAudio(Channels& live) {
    auto& state = S();
    for (int id : Ids(live)) {
        auto it = live.find(id);
        if (it == live.end() || it->second->Persist() || !it->second->Activated()) continue;
        it->second->DestroyAudioSource();
        live.erase(it);
    }
    for (int id : Ids(state.audioPool)) {
        auto it = state.audioPool.find(id);
        if (it == state.audioPool.end() || it->second->Persist() || !it->second->Activated()) continue;
        state.audioPool.erase(it);
        ForgetPooledId(id);
    }
}

void OnSceneLoaded() {
    RemoveNonPersistAudio(S().musicAudio);
    RemoveNonPersistAudio(S().soundsAudio);
    RemoveNonPersistAudio(S().UISoundsAudio);
}

const AudioFile* FindLocal(const std::vector<AudioFile>& files, const std::string& key) {
    for (auto& file : files)
        if (file.audioName == key) return &file;
    return nullptr;
}

void PauseAllAudio(AudioType type) {
    for (auto& [id, audio] : Live(type)) audio->Pause();
}

void ResumeAllAudio(AudioType type) {
    for (auto& [id, audio] : Live(type)) audio->Resume();
}

} // namespace

// --- The component ----------------------------------------------------------------

void SoundManager::OnEnable() {
    listenedScene = GetGameObject().GetScene();
    if (listenedScene) sceneLoadedListener = listenedScene->AddSceneLoadedListener([](const std::string&) { OnSceneLoaded(); });
}

void SoundManager::OnDisable() {
    if (listenedScene) listenedScene->RemoveSceneLoadedListener(sceneLoadedListener);
    listenedScene = nullptr;
}

void SoundManager::Update() {
    UpdateChannels(S().musicAudio);
    UpdateChannels(S().soundsAudio);
    UpdateChannels(S().UISoundsAudio);
}

// --- Static state -----------------------------------------------------------------

engine::GameObject* SoundManager::ManagerObject() {
    EnsureStatic();
    SoundManager* manager = Instance();
    return manager ? &manager->GetGameObject() : nullptr;
}

bool SoundManager::IgnoreDuplicateMusic() { return EnsureStatic(), S().ignoreDuplicateMusic; }
void SoundManager::SetIgnoreDuplicateMusic(bool value) { EnsureStatic(), S().ignoreDuplicateMusic = value; }
bool SoundManager::IgnoreDuplicateSounds() { return EnsureStatic(), S().ignoreDuplicateSounds; }
void SoundManager::SetIgnoreDuplicateSounds(bool value) { EnsureStatic(), S().ignoreDuplicateSounds = value; }
bool SoundManager::IgnoreDuplicateUISounds() { return EnsureStatic(), S().ignoreDuplicateUISounds; }
void SoundManager::SetIgnoreDuplicateUISounds(bool value) { EnsureStatic(), S().ignoreDuplicateUISounds = value; }

float SoundManager::GlobalVolume() { return EnsureStatic(), S().globalVolume; }
void SoundManager::SetGlobalVolume(float value) { EnsureStatic(), S().globalVolume = value; }
float SoundManager::GlobalMusicVolume() { return EnsureStatic(), S().globalMusicVolume; }
void SoundManager::SetGlobalMusicVolume(float value) { EnsureStatic(), S().globalMusicVolume = value; }
float SoundManager::GlobalSoundsVolume() { return EnsureStatic(), S().globalSoundsVolume; }
void SoundManager::SetGlobalSoundsVolume(float value) { EnsureStatic(), S().globalSoundsVolume = value; }
float SoundManager::GlobalUISoundsVolume() { return EnsureStatic(), S().globalUISoundsVolume; }
void SoundManager::SetGlobalUISoundsVolume(float value) { EnsureStatic(), S().globalUISoundsVolume = value; }

int SoundManager::CurrentMusicID() { return EnsureStatic(), S().currentMusicId; }

bool SoundManager::MuteMusic() { return EnsureStatic(), S()._muteMusic; }
void SoundManager::SetMuteMusic(bool value) {
    EnsureStatic();
    for (auto& [id, audio] : S().musicAudio) audio->SetMute(value);
    S()._muteMusic = value;
}

bool SoundManager::MuteSound() { return EnsureStatic(), S()._muteSound; }
void SoundManager::SetMuteSound(bool value) {
    EnsureStatic();
    for (auto& [id, audio] : S().soundsAudio) audio->SetMute(value);
    for (auto& [id, audio] : S().UISoundsAudio) audio->SetMute(value);
    S()._muteSound = value;
}

// --- Lookup -----------------------------------------------------------------------

Audio* SoundManager::GetAudio(int audioID) {
    if (Audio* a = GetMusicAudio(audioID)) return a;
    if (Audio* a = GetSoundAudio(audioID)) return a;
    return GetUISoundAudio(audioID);
}

Audio* SoundManager::GetAudio(const ClipRef& clip) {
    if (Audio* a = GetMusicAudio(clip)) return a;
    if (Audio* a = GetSoundAudio(clip)) return a;
    return GetUISoundAudio(clip);
}

Audio* SoundManager::GetMusicAudio(int audioID) { return EnsureStatic(), Find(AudioType::Music, true, audioID); }
Audio* SoundManager::GetMusicAudio(const ClipRef& clip) { return EnsureStatic(), Find(AudioType::Music, true, clip); }
Audio* SoundManager::GetSoundAudio(int audioID) { return EnsureStatic(), Find(AudioType::Sound, true, audioID); }
Audio* SoundManager::GetSoundAudio(const ClipRef& clip) { return EnsureStatic(), Find(AudioType::Sound, true, clip); }
Audio* SoundManager::GetUISoundAudio(int audioID) { return EnsureStatic(), Find(AudioType::UISound, true, audioID); }
Audio* SoundManager::GetUISoundAudio(const ClipRef& clip) { return EnsureStatic(), Find(AudioType::UISound, true, clip); }

bool SoundManager::RestoreAudioFromPool(AudioType audioType, int audioID) {
    EnsureStatic();
    auto& pool = S().audioPool;
    auto it = pool.find(audioID);
    if (it == pool.end()) return false;
    Live(audioType)[audioID] = std::move(it->second);
    pool.erase(it);
    ForgetPooledId(audioID);
    return true;
}

// --- Prepare ----------------------------------------------------------------------

int SoundManager::PrepareMusic(const ClipRef& clip) { return PrepareMusic(clip, 1.0f, false, false, 1.0f, 1.0f, -1.0f, nullptr); }
int SoundManager::PrepareMusic(const ClipRef& clip, float volume) {
    return PrepareMusic(clip, volume, false, false, 1.0f, 1.0f, -1.0f, nullptr);
}
int SoundManager::PrepareMusic(const ClipRef& clip, float volume, bool loop, bool persist) {
    return PrepareMusic(clip, volume, loop, persist, 1.0f, 1.0f, -1.0f, nullptr);
}
int SoundManager::PrepareMusic(const ClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                               float fadeOutSeconds) {
    return PrepareMusic(clip, volume, loop, persist, fadeInSeconds, fadeOutSeconds, -1.0f, nullptr);
}
int SoundManager::PrepareMusic(const ClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                               float fadeOutSeconds, float currentMusicfadeOutSeconds, engine::Transform* sourceTransform) {
    return PrepareAudio(AudioType::Music, clip, volume, loop, persist, fadeInSeconds, fadeOutSeconds,
                        currentMusicfadeOutSeconds, sourceTransform);
}

int SoundManager::PrepareSound(const ClipRef& clip) { return PrepareSound(clip, 1.0f, false, nullptr); }
int SoundManager::PrepareSoundVolume(const ClipRef& clip, float volume) { return PrepareSound(clip, volume, false, nullptr); }
int SoundManager::PrepareSound(const ClipRef& clip, bool loop) { return PrepareSound(clip, 1.0f, loop, nullptr); }
int SoundManager::PrepareSound(const ClipRef& clip, float volume, bool loop, engine::Transform* sourceTransform) {
    return PrepareAudio(AudioType::Sound, clip, volume, loop, false, 0.0f, 0.0f, -1.0f, sourceTransform);
}
int SoundManager::PrepareUISound(const ClipRef& clip) { return PrepareUISound(clip, 1.0f); }
int SoundManager::PrepareUISound(const ClipRef& clip, float volume) {
    return PrepareAudio(AudioType::UISound, clip, volume, false, false, 0.0f, 0.0f, -1.0f, nullptr);
}

// --- Play -------------------------------------------------------------------------

int SoundManager::PlayMusic(const ClipRef& clip) { return PlayMusic(clip, 1.0f, false, false, 1.0f, 1.0f, -1.0f, nullptr); }
int SoundManager::PlayMusic(const ClipRef& clip, float volume) {
    return PlayMusic(clip, volume, false, false, 1.0f, 1.0f, -1.0f, nullptr);
}
int SoundManager::PlayMusic(const ClipRef& clip, float volume, bool loop, bool persist) {
    return PlayMusic(clip, volume, loop, persist, 1.0f, 1.0f, -1.0f, nullptr);
}
int SoundManager::PlayMusic(const ClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                            float fadeOutSeconds) {
    return PlayMusic(clip, volume, loop, persist, fadeInSeconds, fadeOutSeconds, -1.0f, nullptr);
}
int SoundManager::PlayMusic(const ClipRef& clip, float volume, bool loop, bool persist, float fadeInSeconds,
                            float fadeOutSeconds, float currentMusicfadeOutSeconds, engine::Transform* sourceTransform) {
    return PlayAudio(AudioType::Music, clip, volume, loop, persist, fadeInSeconds, fadeOutSeconds,
                     currentMusicfadeOutSeconds, sourceTransform);
}

int SoundManager::PlaySound(const ClipRef& clip) { return PlaySound(clip, 1.0f, false, nullptr); }
int SoundManager::PlaySoundVolume(const ClipRef& clip, float volume) { return PlaySound(clip, volume, false, nullptr); }
int SoundManager::PlaySound(const ClipRef& clip, bool loop) { return PlaySound(clip, 1.0f, loop, nullptr); }
int SoundManager::PlaySound(const ClipRef& clip, float volume, bool loop, engine::Transform* sourceTransform) {
    return PlayAudio(AudioType::Sound, clip, volume, loop, false, 0.0f, 0.0f, -1.0f, sourceTransform);
}
int SoundManager::PlayUISound(const ClipRef& clip) { return PlayUISound(clip, 1.0f); }
int SoundManager::PlayUISound(const ClipRef& clip, float volume) {
    return PlayAudio(AudioType::UISound, clip, volume, false, false, 0.0f, 0.0f, -1.0f, nullptr);
}

namespace {

/// A key without an entry is an error; an entry without a clip is a warning, since
/// why its clip is missing (no file, a damaged one) was logged as an error when the
/// list was read, so that a damaged clip makes one error line, not one per play.
void ReportNotFound(const std::string& audioKey, const AudioFile* entry) {
    if (entry)
        engine::Log::Warning("Local sound ", audioKey, " not found!");
    else
        engine::Log::Error("Local sound ", audioKey, " not found!");
}

} // namespace

int SoundManager::PlayLocalMusic(const std::string& audioKey, bool isFade) {
    EnsureStatic();
    const auto& assets = S().audioLocalAssets;
    const AudioFile* file = assets ? FindLocal(assets->MusicLocalFiles(), audioKey) : nullptr;
    if (file && file->audioClip) {
        float fade = isFade ? 1.0f : 0.0f;
        return PlayMusic(file->audioClip, file->volume, file->isLooping, false, fade, fade);
    }
    ReportNotFound(audioKey, file);
    return -1;
}

int SoundManager::PlayLocalSound(const std::string& audioKey) {
    EnsureStatic();
    const auto& assets = S().audioLocalAssets;
    const AudioFile* file = assets ? FindLocal(assets->SoundLocalFiles(), audioKey) : nullptr;
    if (file && file->audioClip) return PlaySound(file->audioClip, file->volume, file->isLooping, nullptr);
    ReportNotFound(audioKey, file);
    return -1;
}

// --- Stop, pause, resume ----------------------------------------------------------

void SoundManager::StopAll() { StopAll(-1.0f); }
void SoundManager::StopAll(float musicFadeOutSeconds) {
    StopAllMusic(musicFadeOutSeconds);
    StopAllSounds();
    StopAllUISounds();
}
void SoundManager::StopAllMusic() { StopAllMusic(-1.0f); }
void SoundManager::StopAllMusic(float fadeOutSeconds) {
    EnsureStatic();
    S().currentMusicId = -1;
    StopAllAudio(AudioType::Music, fadeOutSeconds);
}
void SoundManager::StopAllSounds() { EnsureStatic(), StopAllAudio(AudioType::Sound, -1.0f); }
void SoundManager::StopAllUISounds() { EnsureStatic(), StopAllAudio(AudioType::UISound, -1.0f); }
void SoundManager::StopSound(int soundID) {
    EnsureStatic();
    StopAudio(AudioType::Sound, soundID, -1.0f);
}

void SoundManager::PauseAll() {
    PauseAllMusic();
    PauseAllSounds();
    PauseAllUISounds();
}
void SoundManager::PauseAllMusic() { EnsureStatic(), PauseAllAudio(AudioType::Music); }
void SoundManager::PauseAllSounds() { EnsureStatic(), PauseAllAudio(AudioType::Sound); }
void SoundManager::PauseAllUISounds() { EnsureStatic(), PauseAllAudio(AudioType::UISound); }
void SoundManager::ResumeAll() {
    ResumeAllMusic();
    ResumeAllSounds();
    ResumeAllUISounds();
}
void SoundManager::ResumeAllMusic() { EnsureStatic(), ResumeAllAudio(AudioType::Music); }
void SoundManager::ResumeAllSounds() { EnsureStatic(), ResumeAllAudio(AudioType::Sound); }
void SoundManager::ResumeAllUISounds() { EnsureStatic(), ResumeAllAudio(AudioType::UISound); }

// --- Tests and diagnostics --------------------------------------------------------

std::size_t SoundManager::PoolSize() { return S().audioPool.size(); }
std::size_t SoundManager::LiveCount(AudioType type) { return Live(type).size(); }
const SoundLocalAssets* SoundManager::LocalAssets() { return EnsureStatic(), S().audioLocalAssets.get(); }

void SoundManager::ResetForTests() {
    auto& state = S();
    // Channels first: they destroy the audio sources that still exist.
    state.musicAudio.clear();
    state.soundsAudio.clear();
    state.UISoundsAudio.clear();
    state.audioPool.clear();
    state = ManagerState{};
    Audio::ResetCounterForTests();
    engine::AudioDevice::ResetFallbackForTests();
}

} // namespace Tessel::Core::Sound
