#include "core/sound/SoundManager.h"

#include <algorithm>
#include <array>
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

/// What the manager keeps for each kind of channel.
struct Kind {
    /// The live channels by id (musicAudio, soundsAudio, UISoundsAudio).
    Channels live;
    bool ignoreDuplicates = false;
    float globalVolume = 1.0f;
};

/// A kind's settings at process start: only music reuses a channel for the same clip.
std::array<Kind, 3> FreshKinds() {
    std::array<Kind, 3> kinds;
    kinds[static_cast<std::size_t>(AudioType::Music)].ignoreDuplicates = true;
    return kinds;
}

struct ManagerState {
    std::shared_ptr<SoundLocalAssets> audioLocalAssets;
    /// One row per kind, indexed by AudioType; also the order of the frame update.
    std::array<Kind, 3> kinds = FreshKinds();
    float globalVolume = 1.0f;
    int currentMusicId = -1;
    bool _muteMusic = false;
    bool _muteSound = false;
    engine::Ref<SoundManager> instance;
    Channels audioPool;
    std::vector<int> poolOrder; // pooled ids, longest pooled first
    bool initialized = false;
    bool isStaticInitDone = false;
};

ManagerState& S() {
    thread_local ManagerState state;
    return state;
}

Kind& KindOf(AudioType type) { return S().kinds[static_cast<std::size_t>(type)]; }

Channels& Live(AudioType type) { return KindOf(type).live; }

/// Music channels take the music flag; sounds and UI sounds share the sound flag.
bool MuteOf(AudioType type) { return type == AudioType::Music ? S()._muteMusic : S()._muteSound; }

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
    state.kinds = FreshKinds();
    state.audioPool.clear();
    state.poolOrder.clear();
    state.globalVolume = 1.0f;
    state.currentMusicId = -1;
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

/// A fade the options leave unset: music fades over 1 s, sounds start and stop at once.
float FadeOr(const std::optional<float>& seconds, AudioType type) {
    return seconds.value_or(type == AudioType::Music ? 1.0f : 0.0f);
}

/// The options' currentMusicfadeOutSeconds plays no part in preparing.
int PrepareAudio(AudioType type, const SoundManager::ClipRef& clip, const ChannelOptions& options) {
    EnsureStatic();
    if (!clip) engine::Log::Error("[Quilby Sound Manager] Audio clip is null");
    if (KindOf(type).ignoreDuplicates)
        if (Audio* existing = Find(type, true, clip)) return existing->AudioID();
    auto audio =
        std::make_unique<Audio>(type, clip, options.loop, options.persist, options.volume, FadeOr(options.fadeInSeconds, type),
                                FadeOr(options.fadeOutSeconds, type), options.sourceTransform);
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

int PlayAudio(AudioType type, const SoundManager::ClipRef& clip, const ChannelOptions& options) {
    int id = PrepareAudio(type, clip, options);
    auto& state = S();
    if (type == AudioType::Music) {
        if (state.currentMusicId == id) return id;
        SoundManager::StopAllMusic(options.currentMusicfadeOutSeconds);
        state.currentMusicId = id;
    }
    // Only a reused channel can have been pooled, so the pool is searched only then.
    if (Audio* channel = Find(type, KindOf(type).ignoreDuplicates, id)) {
        channel->SetMute(MuteOf(type));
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
    for (auto& kind : S().kinds) RemoveNonPersistAudio(kind.live);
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

void ApplyMute(AudioType type, bool mute) {
    for (auto& [id, audio] : Live(type)) audio->SetMute(mute);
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
    for (auto& kind : S().kinds) UpdateChannels(kind.live);
}

// --- Static state -----------------------------------------------------------------

engine::GameObject* SoundManager::ManagerObject() {
    EnsureStatic();
    SoundManager* manager = Instance();
    return manager ? &manager->GetGameObject() : nullptr;
}

namespace {
/// The settings of one kind, after the first use has made the manager.
Kind& Settings(AudioType type) { return EnsureStatic(), KindOf(type); }
} // namespace

bool SoundManager::IgnoreDuplicateMusic() { return Settings(AudioType::Music).ignoreDuplicates; }
void SoundManager::SetIgnoreDuplicateMusic(bool value) { Settings(AudioType::Music).ignoreDuplicates = value; }
bool SoundManager::IgnoreDuplicateSounds() { return Settings(AudioType::Sound).ignoreDuplicates; }
void SoundManager::SetIgnoreDuplicateSounds(bool value) { Settings(AudioType::Sound).ignoreDuplicates = value; }
bool SoundManager::IgnoreDuplicateUISounds() { return Settings(AudioType::UISound).ignoreDuplicates; }
void SoundManager::SetIgnoreDuplicateUISounds(bool value) { Settings(AudioType::UISound).ignoreDuplicates = value; }

float SoundManager::GlobalVolume() { return EnsureStatic(), S().globalVolume; }
void SoundManager::SetGlobalVolume(float value) { EnsureStatic(), S().globalVolume = value; }
float SoundManager::GlobalMusicVolume() { return Settings(AudioType::Music).globalVolume; }
void SoundManager::SetGlobalMusicVolume(float value) { Settings(AudioType::Music).globalVolume = value; }
float SoundManager::GlobalSoundsVolume() { return Settings(AudioType::Sound).globalVolume; }
void SoundManager::SetGlobalSoundsVolume(float value) { Settings(AudioType::Sound).globalVolume = value; }
float SoundManager::GlobalUISoundsVolume() { return Settings(AudioType::UISound).globalVolume; }
void SoundManager::SetGlobalUISoundsVolume(float value) { Settings(AudioType::UISound).globalVolume = value; }

int SoundManager::CurrentMusicID() { return EnsureStatic(), S().currentMusicId; }

bool SoundManager::MuteMusic() { return EnsureStatic(), S()._muteMusic; }
void SoundManager::SetMuteMusic(bool value) {
    EnsureStatic();
    ApplyMute(AudioType::Music, value);
    S()._muteMusic = value;
}

bool SoundManager::MuteSound() { return EnsureStatic(), S()._muteSound; }
void SoundManager::SetMuteSound(bool value) {
    EnsureStatic();
    ApplyMute(AudioType::Sound, value);
    ApplyMute(AudioType::UISound, value);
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

// --- Prepare and play -------------------------------------------------------------

int SoundManager::PrepareMusic(const ClipRef& clip, const ChannelOptions& options) {
    return PrepareAudio(AudioType::Music, clip, options);
}
int SoundManager::PrepareSound(const ClipRef& clip, const ChannelOptions& options) {
    return PrepareAudio(AudioType::Sound, clip, options);
}
int SoundManager::PrepareUISound(const ClipRef& clip, const ChannelOptions& options) {
    return PrepareAudio(AudioType::UISound, clip, options);
}

int SoundManager::PlayMusic(const ClipRef& clip, const ChannelOptions& options) {
    return PlayAudio(AudioType::Music, clip, options);
}
int SoundManager::PlaySound(const ClipRef& clip, const ChannelOptions& options) {
    return PlayAudio(AudioType::Sound, clip, options);
}
int SoundManager::PlayUISound(const ClipRef& clip, const ChannelOptions& options) {
    return PlayAudio(AudioType::UISound, clip, options);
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
        return PlayMusic(file->audioClip,
                         {.volume = file->volume, .loop = file->isLooping, .fadeInSeconds = fade, .fadeOutSeconds = fade});
    }
    ReportNotFound(audioKey, file);
    return -1;
}

int SoundManager::PlayLocalSound(const std::string& audioKey) {
    EnsureStatic();
    const auto& assets = S().audioLocalAssets;
    const AudioFile* file = assets ? FindLocal(assets->SoundLocalFiles(), audioKey) : nullptr;
    if (file && file->audioClip) return PlaySound(file->audioClip, {.volume = file->volume, .loop = file->isLooping});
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
    for (auto& kind : state.kinds) kind.live.clear();
    state.audioPool.clear();
    state = ManagerState{};
    Audio::ResetCounterForTests();
    engine::AudioDevice::ResetFallbackForTests();
}

} // namespace Tessel::Core::Sound
