#include "core/sound/SoundLocalAssets.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonFloat.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/Log.h"
#include "engine/resources/Resources.h"

namespace Tessel::Core::Sound {

namespace {

using Json = nlohmann::json;

/// The clip at resource path `path`, or null. A missing file is reported here; a
/// broken one is reported by the clip loader.
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path, const std::string& where) {
    auto clip = engine::Resources::Load<engine::AudioClip>(path);
    if (clip) return clip;
    // A file that is there but cannot be used was reported by the loader, naming it.
    std::error_code ec;
    for (const char* extension : {".wav", ".ogg"}) {
        auto file = engine::Resources::Resolve(path, extension);
        if (!file || std::filesystem::exists(*file, ec)) return nullptr;
    }
    engine::Log::Error(where, ": no clip file \"", path, ".wav\" or \"", path, ".ogg\"");
    return nullptr;
}

bool ReadEntry(const Json& j, AudioFile& entry, const std::string& where, std::string& why) {
    if (!j.is_object()) return why = "expected an object", false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "audioName") {
            if (!value.is_string()) return why = "field \"audioName\": expected a string", false;
            entry.audioName = value.get<std::string>();
        } else if (key == "volume") {
            if (!engine::JsonToFloat(value, entry.volume))
                return why = "field \"volume\": expected a number within the range of a float", false;
        } else if (key == "isLooping") {
            if (!value.is_boolean()) return why = "field \"isLooping\": expected true or false", false;
            entry.isLooping = value.get<bool>();
        } else if (key != "audioClip") {
            return why = "unknown field \"" + key + "\"", false;
        }
    }
    if (!j.contains("audioName")) return why = "no \"audioName\"", false;
    if (j.contains("audioClip") && !j["audioClip"].is_null()) {
        const Json& clip = j["audioClip"];
        if (!clip.is_object() || !clip.contains("asset") || !clip["asset"].is_string())
            return why = "field \"audioClip\": expected {\"asset\": \"resource/path\"}", false;
        entry.audioClip = LoadClip(clip["asset"].get<std::string>(), where + ": entry \"" + entry.audioName + "\"");
    }
    return true;
}

bool ReadList(const Json& j, const char* name, std::vector<AudioFile>& list, const std::string& file, std::string& why) {
    if (!j.contains(name)) return why = std::string("no \"") + name + "\" list", false;
    const Json& items = j[name];
    if (!items.is_array()) return why = std::string("field \"") + name + "\": expected a list", false;
    for (size_t i = 0; i < items.size(); ++i) {
        AudioFile entry;
        std::string problem;
        if (!ReadEntry(items[i], entry, file, problem))
            return why = std::string(name) + " item " + std::to_string(i) + ": " + problem, false;
        list.push_back(std::move(entry));
    }
    return true;
}

} // namespace

std::shared_ptr<SoundLocalAssets> SoundLocalAssets::FromText(const std::string& text, const std::string& file, std::string& why) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = file + ": not a local sound list (expected a JSON object)";
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "musicLocalFiles" && it.key() != "soundLocalFiles") {
            why = file + ": unknown field \"" + it.key() + "\"";
            return nullptr;
        }
    auto assets = std::make_shared<SoundLocalAssets>();
    std::string problem;
    if (!ReadList(j, "musicLocalFiles", assets->musicLocalFiles, file, problem) ||
        !ReadList(j, "soundLocalFiles", assets->soundLocalFiles, file, problem)) {
        why = file + ": " + problem;
        return nullptr;
    }
    return assets;
}

std::shared_ptr<SoundLocalAssets> SoundLocalAssets::LoadFromResources(const std::string& path) {
    auto text = engine::Resources::ReadText(path, ".json");
    if (!text) return nullptr;
    std::string why;
    auto assets = FromText(*text, path + ".json", why);
    if (!assets) {
        engine::Log::Error(why);
        return nullptr;
    }
    assets->SetResourcePath(path);
    return assets;
}

} // namespace Tessel::Core::Sound
