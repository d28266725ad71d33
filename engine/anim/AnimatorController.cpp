#include "engine/resources/JsonFloat.h"
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/data/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

using Json = nlohmann::json;

bool ReadNumber(const Json& object, const char* member, float& out, const std::string& where, std::string& why) {
    if (!object.contains(member)) return true;
    const Json& j = object[member];
    if (!JsonToFloat(j, out)) return why = where + "." + member + ": expected a number within the range of a float", false;
    return true;
}

bool ReadName(const Json& object, const char* member, std::string& out, const std::string& where, std::string& why) {
    if (!object.contains(member) || !object[member].is_string() || object[member].get<std::string>().empty())
        return why = where + "." + member + ": expected a name", false;
    out = object[member].get<std::string>();
    return true;
}

bool ReadParameter(const Json& j, const std::string& where, AnimatorParameter& p, std::string& why) {
    if (!j.is_object()) return why = where + ": expected an object", false;
    if (!ReadName(j, "name", p.name, where, why)) return false;
    std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
    if (type == "bool")
        p.type = AnimatorParameterType::Bool;
    else if (type == "float")
        p.type = AnimatorParameterType::Float;
    else if (type == "int")
        p.type = AnimatorParameterType::Int;
    else if (type == "trigger")
        p.type = AnimatorParameterType::Trigger;
    else
        return why = where + ".type: expected \"bool\", \"float\", \"int\" or \"trigger\"", false;
    if (!j.contains("default")) return true;
    const Json& d = j["default"];
    switch (p.type) {
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
        if (!d.is_boolean()) return why = where + ".default: expected true or false", false;
        p.defaultBool = d.get<bool>();
        return true;
    case AnimatorParameterType::Int:
        if (!d.is_number_integer()) return why = where + ".default: expected an integer", false;
        p.defaultInt = d.get<int>();
        return true;
    case AnimatorParameterType::Float: return ReadNumber(j, "default", p.defaultFloat, where, why);
    }
    return true;
}

bool ReadState(const Json& j, const std::string& where, AnimatorState& s, std::string& why) {
    if (!j.is_object()) return why = where + ": expected an object", false;
    if (!ReadName(j, "name", s.name, where, why)) return false;
    if (!ReadNumber(j, "speed", s.speed, where, why)) return false;
    if (!j.contains("clip") || j["clip"].is_null()) return true;
    const Json& c = j["clip"];
    if (c.is_string()) {
        std::string path = c.get<std::string>();
        s.clip = Resources::Load<AnimationClip>(path);
        if (!s.clip) return why = where + ".clip: no clip at \"" + path + "\"", false;
        return true;
    }
    std::string clipWhy;
    s.clip = AnimationClip::FromJson(c, clipWhy);
    if (!s.clip) return why = where + ".clip: " + clipWhy, false;
    return true;
}

bool ReadCondition(const Json& j, const std::string& where, const AnimatorController& controller, AnimatorCondition& c,
                   std::string& why) {
    if (!j.is_object()) return why = where + ": expected an object", false;
    std::string name;
    if (!ReadName(j, "parameter", name, where, why)) return false;
    c.parameter = controller.FindParameter(name);
    if (c.parameter < 0) return why = where + ".parameter: no parameter \"" + name + "\"", false;
    std::string mode = j.contains("mode") && j["mode"].is_string() ? j["mode"].get<std::string>() : "";
    static const struct {
        const char* name;
        AnimatorConditionMode mode;
    } MODES[] = {{"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
                 {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
                 {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};
    bool known = false;
    for (const auto& m : MODES)
        if (mode == m.name) c.mode = m.mode, known = true;
    if (!known) return why = where + ".mode: unknown mode \"" + mode + "\"", false;
    AnimatorParameterType type = controller.parameters[c.parameter].type;
    bool fits = false;
    switch (type) {
    case AnimatorParameterType::Bool: fits = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot; break;
    case AnimatorParameterType::Trigger: fits = c.mode == AnimatorConditionMode::If; break;
    case AnimatorParameterType::Float:
        fits = c.mode == AnimatorConditionMode::Greater || c.mode == AnimatorConditionMode::Less;
        break;
    case AnimatorParameterType::Int: fits = c.mode != AnimatorConditionMode::If && c.mode != AnimatorConditionMode::IfNot; break;
    }
    if (!fits) return why = where + ".mode: \"" + mode + "\" does not apply to parameter \"" + name + "\"", false;
    return ReadNumber(j, "threshold", c.threshold, where, why);
}

bool ReadTransition(const Json& j, const std::string& where, const AnimatorController& controller, const AnimatorLayer& layer,
                    AnimatorTransition& t, std::string& why) {
    if (!j.is_object()) return why = where + ": expected an object", false;
    std::string from, to;
    if (!ReadName(j, "from", from, where, why) || !ReadName(j, "to", to, where, why)) return false;
    t.from = from == "any" ? -1 : layer.FindState(from);
    if (from != "any" && t.from < 0) return why = where + ".from: no state \"" + from + "\"", false;
    t.to = layer.FindState(to);
    if (t.to < 0) return why = where + ".to: no state \"" + to + "\"", false;
    if (j.contains("conditions")) {
        const Json& list = j["conditions"];
        if (!list.is_array()) return why = where + ".conditions: expected a list", false;
        for (size_t i = 0; i < list.size(); ++i) {
            AnimatorCondition c;
            if (!ReadCondition(list[i], where + ".conditions[" + std::to_string(i) + "]", controller, c, why)) return false;
            t.conditions.push_back(c);
        }
    }
    if (j.contains("exitTime")) {
        t.hasExitTime = true;
        if (!ReadNumber(j, "exitTime", t.exitTime, where, why)) return false;
        if (t.exitTime < 0) return why = where + ".exitTime: expected 0 or more", false;
    }
    if (!ReadNumber(j, "duration", t.duration, where, why)) return false;
    if (t.duration < 0) return why = where + ".duration: expected 0 or more seconds", false;
    // Without either it would fire every frame: a mistake in the asset, not a design.
    if (t.conditions.empty() && !t.hasExitTime) return why = where + ": needs conditions or an exit time", false;
    return true;
}

bool ReadLayer(const Json& j, const std::string& where, const AnimatorController& controller, AnimatorLayer& layer,
               std::string& why) {
    if (!j.is_object()) return why = where + ": expected an object", false;
    layer.name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return why = where + ".states: expected a list of at least one state", false;
    const Json& states = j["states"];
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState s;
        std::string at = where + ".states[" + std::to_string(i) + "]";
        if (!ReadState(states[i], at, s, why)) return false;
        if (layer.FindState(s.name) >= 0) return why = at + ".name: a second state \"" + s.name + "\"", false;
        layer.states.push_back(std::move(s));
    }
    if (j.contains("defaultState")) {
        std::string name;
        if (!ReadName(j, "defaultState", name, where, why)) return false;
        layer.defaultState = layer.FindState(name);
        if (layer.defaultState < 0) return why = where + ".defaultState: no state \"" + name + "\"", false;
    }
    if (j.contains("transitions")) {
        const Json& list = j["transitions"];
        if (!list.is_array()) return why = where + ".transitions: expected a list", false;
        std::vector<AnimatorTransition> fromAny, fromState;
        for (size_t i = 0; i < list.size(); ++i) {
            AnimatorTransition t;
            if (!ReadTransition(list[i], where + ".transitions[" + std::to_string(i) + "]", controller, layer, t, why))
                return false;
            (t.from < 0 ? fromAny : fromState).push_back(std::move(t));
        }
        layer.transitions = std::move(fromAny);
        layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
    }
    return true;
}

} // namespace

int AnimatorLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json, std::string& why) {
    if (!json.is_object()) return why = "expected an object", nullptr;
    for (const auto& [key, value] : json.items())
        if (key != "parameters" && key != "layers") return why = "unknown member \"" + key + "\"", nullptr;
    auto controller = std::make_shared<AnimatorController>();
    if (json.contains("parameters")) {
        const Json& list = json["parameters"];
        if (!list.is_array()) return why = "parameters: expected a list", nullptr;
        for (size_t i = 0; i < list.size(); ++i) {
            AnimatorParameter p;
            std::string where = "parameters[" + std::to_string(i) + "]";
            if (!ReadParameter(list[i], where, p, why)) return nullptr;
            if (controller->FindParameter(p.name) >= 0)
                return why = where + ".name: a second parameter \"" + p.name + "\"", nullptr;
            controller->parameters.push_back(std::move(p));
        }
    }
    if (!json.contains("layers") || !json["layers"].is_array() || json["layers"].empty())
        return why = "layers: expected a list of at least one layer", nullptr;
    const Json& layers = json["layers"];
    for (size_t i = 0; i < layers.size(); ++i) {
        AnimatorLayer layer;
        if (!ReadLayer(layers[i], "layers[" + std::to_string(i) + "]", *controller, layer, why)) return nullptr;
        controller->layers.push_back(std::move(layer));
    }
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFromResources(const std::string& path) {
    auto text = Resources::ReadText(path, ".json");
    if (!text) return nullptr;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    std::string why = json.is_discarded() ? "not valid JSON" : "";
    auto controller = json.is_discarded() ? nullptr : FromJson(json, why);
    if (!controller) {
        Log::Error(path, ".json: ", why);
        return nullptr;
    }
    controller->SetResourcePath(path);
    return controller;
}

} // namespace engine
