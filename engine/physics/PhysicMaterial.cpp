#include "engine/resources/JsonFloat.h"
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/data/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

const char* const COMBINE_NAMES[] = {"Average", "Minimum", "Multiply", "Maximum"};

bool ReadCombine(const nlohmann::json& j, PhysicMaterialCombine& out, std::string& why) {
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        if (v < 0 || v > 3) return why = "combine mode out of range (0..3)", false;
        out = static_cast<PhysicMaterialCombine>(v);
        return true;
    }
    if (j.is_string()) {
        auto name = j.get<std::string>();
        for (int i = 0; i < 4; ++i)
            if (name == COMBINE_NAMES[i]) {
                out = static_cast<PhysicMaterialCombine>(i);
                return true;
            }
        return why = "unknown combine mode \"" + name + "\" (Average, Minimum, Multiply or Maximum)", false;
    }
    return why = "expected a combine mode name or number", false;
}

bool ReadNonNegative(const nlohmann::json& j, float& out, std::string& why) {
    if (!j.is_number()) return why = "expected a number", false;
    float v = 0;
    if (!JsonToFloat(j, v)) return why = "beyond the range of a float", false;
    if (v < 0) return why = "expected a finite number >= 0", false;
    out = v;
    return true;
}

} // namespace

const PhysicMaterial& PhysicMaterial::Default() {
    static const PhysicMaterial material;
    return material;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    switch (std::max(modeA, modeB)) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average: break;
    }
    return (a + b) * 0.5f;
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::FromText(const std::string& text, const std::string& file, std::string& why) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        why = file + ": a physic material must be a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<PhysicMaterial>();
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        std::string problem;
        bool ok = false;
        if (key == "dynamicFriction")
            ok = ReadNonNegative(*it, material->dynamicFriction, problem);
        else if (key == "staticFriction")
            ok = ReadNonNegative(*it, material->staticFriction, problem);
        else if (key == "bounciness")
            ok = ReadNonNegative(*it, material->bounciness, problem) &&
                 (material->bounciness <= 1 || (problem = "expected 0..1", false));
        else if (key == "frictionCombine")
            ok = ReadCombine(*it, material->frictionCombine, problem);
        else if (key == "bounceCombine")
            ok = ReadCombine(*it, material->bounceCombine, problem);
        else
            problem = "unknown field";
        if (!ok) {
            why = file + ": field \"" + key + "\": " + problem;
            return nullptr;
        }
    }
    return material;
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::LoadFromResources(const std::string& path) {
    auto text = Resources::ReadText(path, ".json");
    if (!text) return nullptr;
    std::string why;
    auto material = FromText(*text, path + ".json", why);
    if (!material) {
        Log::Error(why);
        return nullptr;
    }
    material->SetResourcePath(path);
    return material;
}

} // namespace engine
