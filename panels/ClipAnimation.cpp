#include "panels/ClipAnimation.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Resources.h"

namespace Velkin::GUI {

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string& why) {
    if (!json.is_object()) return why = "expected an object", nullptr;
    auto clip = std::make_shared<AnimationClip>();
    if (!json.contains("length") || !json["length"].is_number() || json["length"].get<float>() < 0)
        return why = "\"length\": expected a number of seconds, 0 or more", nullptr;
    clip->length = json["length"].get<float>();
    if (!json.contains("curves")) return clip;
    const auto& curves = json["curves"];
    if (!curves.is_array()) return why = "\"curves\": expected a list", nullptr;
    for (size_t i = 0; i < curves.size(); ++i) {
        const auto& c = curves[i];
        std::string where = "curves[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("property") || !c["property"].is_string() || !c.contains("curve"))
            return why = where + ": expected {\"path\", \"property\", \"curve\"}", nullptr;
        Binding b;
        if (c.contains("path")) {
            if (!c["path"].is_string()) return why = where + ".path: expected a string", nullptr;
            b.path = c["path"].get<std::string>();
        }
        std::string property = c["property"].get<std::string>();
        std::string base = property;
        if (size_t dot = property.find('.'); dot != std::string::npos) {
            base = property.substr(0, dot);
            std::string axis = property.substr(dot + 1);
            b.axis = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -2;
            if (b.axis == -2) return why = where + ".property: unknown axis \"" + axis + "\"", nullptr;
        }
        if (base == "localPosition")
            b.property = Property::LocalPosition;
        else if (base == "localEulerAngles")
            b.property = Property::LocalEulerAngles;
        else if (base == "localScale")
            b.property = Property::LocalScale;
        else
            return why = where + ".property: unknown property \"" + property + "\"", nullptr;
        std::string curveWhy;
        if (!engine::FromJson(c["curve"], b.curve, &curveWhy)) return why = where + ".curve: " + curveWhy, nullptr;
        clip->bindings.push_back(std::move(b));
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFromResources(const std::string& path) {
    auto text = engine::Resources::ReadText(path, ".json");
    if (!text) return nullptr;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    std::string why = json.is_discarded() ? "not valid JSON" : "";
    auto clip = json.is_discarded() ? nullptr : FromJson(json, why);
    if (!clip) {
        engine::Log::Error(path, ".json: ", why);
        return nullptr;
    }
    clip->SetResourcePath(path);
    return clip;
}

void AnimationClip::Sample(engine::GameObject& root, float time) const {
    for (const Binding& b : bindings) {
        engine::Transform* t = b.path.empty() ? &root.GetTransform() : root.GetTransform().Find(b.path);
        if (!t) continue;
        float value = b.curve.Evaluate(time);
        glm::vec3 v = b.property == Property::LocalPosition      ? t->LocalPosition()
                      : b.property == Property::LocalEulerAngles ? t->LocalEulerAngles()
                                                                 : t->LocalScale();
        if (b.axis < 0)
            v = glm::vec3(value);
        else
            v[b.axis] = value;
        switch (b.property) {
        case Property::LocalPosition: t->SetLocalPosition(v); break;
        case Property::LocalEulerAngles: t->SetLocalEulerAngles(v); break;
        case Property::LocalScale: t->SetLocalScale(v); break;
        }
    }
}

void ClipAnimation::AddClip(std::shared_ptr<AnimationClip> value, const std::string& name) {
    for (auto& [n, c] : clips)
        if (n == name) {
            c = std::move(value);
            return;
        }
    clips.emplace_back(name, std::move(value));
}

AnimationClip* ClipAnimation::GetClip(const std::string& name) const {
    for (auto& [n, c] : clips)
        if (n == name) return c.get();
    return nullptr;
}

bool ClipAnimation::Play(const std::string& name) {
    for (auto& [n, c] : clips)
        if (n == name && c) {
            clip = c;
            playing = c;
            startTime = engine::Time::GameTime();
            playing->Sample(GetGameObject(), 0.0f);
            return true;
        }
    return false;
}

void ClipAnimation::Update() {
    if (!playing) return;
    float t = static_cast<float>(engine::Time::GameTime() - startTime);
    std::shared_ptr<AnimationClip> current = playing;
    current->Sample(GetGameObject(), std::min(t, current->length));
    if (t >= current->length) playing = nullptr;
}

void ClipAnimation::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("clip", clip);
}

} // namespace Velkin::GUI
