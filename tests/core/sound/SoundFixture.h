#pragma once
// A fresh sound world per test: a runtime with the null audio backend driven by a
// frame clock the test controls, the manager's statics reset, and a resource
// folder of small clips with their SoundLocalAssets list:
//   music "a" and "b" (2 s, looping, volumes 0.8 and 0.6), "short" (0.5 s, once);
//   sounds "coin" and "jump" (0.3 s), "broken" (a file that is not a WAV),
//   "missing" (its file does not exist) and "unreadable" (a folder where the file should be).
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/CoreRegistration.h"
#include "core/sound/SoundManager.h"
#include "engine/EngineRegistration.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/object/Time.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

namespace soundtest {

using Tessel::Core::Sound::Audio;
using Tessel::Core::Sound::SoundManager;
using AudioType = Audio::AudioType;

constexpr int RATE = 1000; // Hz: the null backend only needs lengths

inline std::string ToneWav(double seconds) {
    engine::PcmData pcm;
    pcm.sampleRate = RATE;
    pcm.channels = 1;
    pcm.samples.assign(static_cast<size_t>(std::lround(seconds * RATE)), 3000);
    auto bytes = engine::EncodeWav(pcm);
    return std::string(bytes.begin(), bytes.end());
}

inline const char* LOCAL_ASSETS = R"({
  "musicLocalFiles": [
    {"audioName": "a", "audioClip": {"asset": "Sounds/a"}, "volume": 0.8, "isLooping": true},
    {"audioName": "b", "audioClip": {"asset": "Sounds/b"}, "volume": 0.6, "isLooping": true},
    {"audioName": "short", "audioClip": {"asset": "Sounds/short"}}
  ],
  "soundLocalFiles": [
    {"audioName": "coin", "audioClip": {"asset": "Sounds/coin"}},
    {"audioName": "jump", "audioClip": {"asset": "Sounds/jump"}, "volume": 0.5},
    {"audioName": "broken", "audioClip": {"asset": "Sounds/broken"}},
    {"audioName": "missing", "audioClip": {"asset": "Sounds/nothere"}},
    {"audioName": "unreadable", "audioClip": {"asset": "Sounds/folder"}}
  ]
})";

/// Writes the clips (and, in `listFolder`, the list) under `dir`.
inline void WriteSoundFolder(const ::testsupport::TempDir& dir, const std::string& listFolder = "Sounds/") {
    dir.Write("Sounds/a.wav", ToneWav(2.0));
    dir.Write("Sounds/b.wav", ToneWav(2.0));
    dir.Write("Sounds/short.wav", ToneWav(0.5));
    dir.Write("Sounds/coin.wav", ToneWav(0.3));
    dir.Write("Sounds/jump.wav", ToneWav(0.3));
    dir.Write("Sounds/broken.wav", "this is not a sound");
    std::filesystem::create_directories(dir.Path() / "Sounds/folder.wav"); // there, but no file to read
    dir.Write(listFolder + "SoundLocalAssets.json", LOCAL_ASSETS);
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test may run alone in its own process: register the loaders it needs.
        engine::RegisterEngineTypes();
        Tessel::Core::RegisterCoreTypes();
        WriteSoundFolder(assets);
        engine::Resources::SetRoot(assets.Path());
        StartWorld();
    }
    void TearDown() override {
        runtime.reset();
        audio.reset();
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    }

    void StartWorld(engine::AudioSettings settings = {}) {
        audio.reset();
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        if (settings.recordFile.empty()) settings.output = engine::AudioSettings::Output::Null;
        audio = engine::AudioSystem::Install(*runtime, settings);
    }

    /// Frames of `seconds` real time each.
    void Frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) runtime->RunFrame(seconds);
    }
    engine::NullAudioDevice& Device() { return dynamic_cast<engine::NullAudioDevice&>(audio->Device()); }
    int Plays(const std::string& clip) const {
        int n = 0;
        for (auto& line : dynamic_cast<engine::NullAudioDevice&>(audio->Device()).Record()) n += line == "play " + clip;
        return n;
    }
    engine::Scene& Scene() { return runtime->GetScene(); }
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::Resources::Load<engine::AudioClip>("Sounds/" + name);
    }

    ::testsupport::TempDir assets;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::AudioSystem> audio;
};

} // namespace soundtest
