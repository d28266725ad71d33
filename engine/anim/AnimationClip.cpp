#include "engine/resources/JsonFloat.h"
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include "engine/data/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/resources/AnimationCurveJson.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

bool ReadBinding(const nlohmann::json& c, const std::string& where, AnimationClip::Binding& b, std::string& why) {
    if (!c.is_object() || !c.contains("property") || !c["property"].is_string() || !c.contains("curve"))
        return why = where + ": expected {\"path\", \"property\", \"curve\"}", false;
    if (c.contains("path")) {
        if (!c["path"].is_string()) return why = where + ".path: expected a string", false;
        b.path = c["path"].get<std::string>();
    }
    std::string property = c["property"].get<std::string>();
    std::string base = property;
    if (size_t dot = property.find('.'); dot != std::string::npos) {
        base = property.substr(0, dot);
        std::string axis = property.substr(dot + 1);
        b.axis = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -2;
        if (b.axis == -2) return why = where + ".property: unknown axis \"" + axis + "\"", false;
    }
    if (base == "localPosition")
        b.property = AnimationClip::Property::LocalPosition;
    else if (base == "localEulerAngles")
        b.property = AnimationClip::Property::LocalEulerAngles;
    else if (base == "localScale")
        b.property = AnimationClip::Property::LocalScale;
    else
        return why = where + ".property: unknown property \"" + property + "\"", false;
    std::string curveWhy;
    if (!engine::FromJson(c["curve"], b.curve, curveWhy)) return why = where + ".curve: " + curveWhy, false;
    return true;
}

} // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string& why) {
    if (!json.is_object()) return why = "expected an object", nullptr;
    auto clip = std::make_shared<AnimationClip>();
    float length = -1;
    if (!json.contains("length") || !JsonToFloat(json["length"], length) || !(length >= 0))
        return why = "\"length\": expected a number of seconds, 0 or more", nullptr;
    clip->length = length;
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) return why = "\"loop\": expected true or false", nullptr;
        clip->loop = json["loop"].get<bool>();
    }
    if (!json.contains("curves")) return clip;
    const auto& curves = json["curves"];
    if (!curves.is_array()) return why = "\"curves\": expected a list", nullptr;
    for (size_t i = 0; i < curves.size(); ++i) {
        Binding b;
        if (!ReadBinding(curves[i], "curves[" + std::to_string(i) + "]", b, why)) return nullptr;
        clip->bindings.push_back(std::move(b));
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFromResources(const std::string& path) {
    auto text = Resources::ReadText(path, ".json");
    if (!text) return nullptr;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    std::string why = json.is_discarded() ? "not valid JSON" : "";
    auto clip = json.is_discarded() ? nullptr : FromJson(json, why);
    if (!clip) {
        Log::Error(path, ".json: ", why);
        return nullptr;
    }
    clip->SetResourcePath(path);
    return clip;
}

void AnimationClip::Sample(GameObject& root, float time, float weight) const {
    for (const Binding& b : bindings) {
        Transform* t = b.path.empty() ? &root.GetTransform() : root.GetTransform().Find(b.path);
        if (!t) continue;
        float value = b.curve.Evaluate(time);
        glm::vec3 v = b.property == Property::LocalPosition      ? t->LocalPosition()
                      : b.property == Property::LocalEulerAngles ? t->LocalEulerAngles()
                                                                 : t->LocalScale();
        glm::vec3 target = v;
        if (b.axis < 0)
            target = glm::vec3(value);
        else
            target[b.axis] = value;
        v = weight >= 1.0f ? target : v + (target - v) * weight;
        switch (b.property) {
        case Property::LocalPosition: t->SetLocalPosition(v); break;
        case Property::LocalEulerAngles: t->SetLocalEulerAngles(v); break;
        case Property::LocalScale: t->SetLocalScale(v); break;
        }
    }
}

} // namespace engine
