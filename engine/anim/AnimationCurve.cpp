#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

namespace engine {

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& initial) {
    for (const Keyframe& key : initial) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve curve;
    if (t0 == t1) {
        curve.AddKey(t0, v0);
        return curve;
    }
    const float slope = (v1 - v0) / (t1 - t0);
    curve.AddKey({t0, v0, slope, slope});
    curve.AddKey({t1, v1, slope, slope});
    return curve;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve curve;
    curve.AddKey(t0, v0);
    curve.AddKey(t1, v1);
    return curve;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    AnimationCurve curve;
    curve.AddKey(t0, value);
    curve.AddKey(t1, value);
    return curve;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (at != keys.end() && at->time == key.time) return -1;
    at = keys.insert(at, key);
    return static_cast<int>(std::distance(keys.begin(), at));
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= KeyCount()) return false;
    keys.erase(keys.begin() + index);
    return true;
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key after t; t lies strictly inside the key range here, so
    // both neighbours exist.
    auto right = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& b = *right;
    const Keyframe& a = *(right - 1);
    const float d = b.time - a.time;
    const float u = (t - a.time) / d;
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    return h00 * a.value + h10 * d * a.outTangent + h01 * b.value + h11 * d * b.inTangent;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= KeyCount()) return;
    const std::size_t i = static_cast<std::size_t>(index);
    float slope = 0;
    if (keys.size() >= 2) {
        const Keyframe& prev = keys[i == 0 ? 0 : i - 1];
        const Keyframe& next = keys[i + 1 == keys.size() ? i : i + 1];
        slope = (next.value - prev.value) / (next.time - prev.time);
    }
    const float w = std::clamp(weight, 0.0f, 1.0f);
    keys[i].inTangent = keys[i].outTangent = (1 - w) * slope;
}

namespace {

std::optional<float> Number(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    const float number = j.get<float>();
    if (!std::isfinite(number)) return std::nullopt; // out of float range
    return number;
}

bool Fail(std::string* why, std::string message) {
    if (why) *why = std::move(message);
    return false;
}

bool ReadKey(const nlohmann::json& item, const std::string& where, Keyframe& key, std::string* why) {
    if (item.is_array()) {
        if (item.size() != 2 && item.size() != 4)
            return Fail(why, where + ": expected [time, value] or [time, value, inTangent, outTangent]");
        float* fields[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
        for (std::size_t f = 0; f < item.size(); ++f) {
            auto number = Number(item[f]);
            if (!number) return Fail(why, where + "[" + std::to_string(f) + "]: expected a finite number");
            *fields[f] = *number;
        }
        return true;
    }
    if (item.is_object()) {
        struct Field {
            const char* name;
            float* target;
            bool isRequired;
        };
        const Field fields[] = {{"time", &key.time, true},
                                {"value", &key.value, true},
                                {"inTangent", &key.inTangent, false},
                                {"outTangent", &key.outTangent, false}};
        for (const Field& field : fields) {
            auto member = item.find(field.name);
            if (member == item.end()) {
                if (field.isRequired) return Fail(why, where + "." + field.name + ": missing");
                continue;
            }
            auto number = Number(*member);
            if (!number) return Fail(why, where + "." + field.name + ": expected a finite number");
            *field.target = *number;
        }
        for (auto member = item.begin(); member != item.end(); ++member) {
            const bool isKnown = std::any_of(std::begin(fields), std::end(fields),
                                             [&](const Field& f) { return member.key() == f.name; });
            if (!isKnown) return Fail(why, where + "." + member.key() + ": unknown field");
        }
        return true;
    }
    return Fail(why, where + ": expected an array or an object");
}

} // namespace

bool FromJson(const nlohmann::json& json, AnimationCurve& out, std::string* why) {
    const nlohmann::json* list = &json;
    if (json.is_object()) {
        auto keys = json.find("keys");
        if (keys == json.end()) return Fail(why, "keys: missing");
        for (auto member = json.begin(); member != json.end(); ++member)
            if (member.key() != "keys") return Fail(why, member.key() + ": unknown field");
        list = &*keys;
    }
    if (!list->is_array()) return Fail(why, "keys: expected an array of keys");

    AnimationCurve curve;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = "keys[" + std::to_string(i) + "]";
        Keyframe key;
        if (!ReadKey((*list)[i], where, key, why)) return false;
        if (curve.AddKey(key) < 0) return Fail(why, where + ".time: another key has this time");
    }
    out = std::move(curve);
    return true;
}

nlohmann::json ToJson(const AnimationCurve& curve) {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& key : curve.Keys()) keys.push_back({key.time, key.value, key.inTangent, key.outTangent});
    return {{"keys", std::move(keys)}};
}

} // namespace engine
