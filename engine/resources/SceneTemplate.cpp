#include "engine/resources/SceneTemplate.h"

#include <nlohmann/json.hpp>

#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace engine {

bool LoadSceneTemplate(Scene& scene, const std::string& path) {
    std::string file = path + ".json";
    auto text = Resources::ReadText(path, ".json");
    if (!text) {
        Log::Error("no scene template at \"", path, "\"");
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("roots") || !j["roots"].is_array()) {
        Log::Error(file, ": a scene template is {\"roots\": [objects...]}");
        return false;
    }
    // Validate every root before making any, so a broken file leaves the scene empty.
    std::vector<std::shared_ptr<Prefab>> roots;
    for (auto& node : j["roots"]) {
        // Moved, not written out and parsed again: writing recurses once per level of nesting.
        std::string why;
        auto prefab = Prefab::FromJson(std::move(node), file, why);
        if (!prefab) {
            Log::Error(why);
            return false;
        }
        roots.push_back(prefab);
    }
    (void)scene;
    for (auto& root : roots) Instantiate(root, nullptr);
    return true;
}

} // namespace engine
