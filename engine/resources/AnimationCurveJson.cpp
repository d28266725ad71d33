#include "engine/resources/JsonFloat.h"
#include "engine/resources/AnimationCurveJson.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/math/AnimationCurve.h"

namespace engine {

namespace {

std::optional<float> Number(const nlohmann::json& j) {
    float number = 0;
    if (!JsonToFloat(j, number)) return std::nullopt; // not a number, or beyond the float range
    return number;
}

bool ReadKey(const nlohmann::json& item, const std::string& where, Keyframe& key, std::string& why) {
    if (item.is_array()) {
        if (item.size() != 2 && item.size() != 4)
            return why = where + ": expected [time, value] or [time, value, inTangent, outTangent]", false;
        float* fields[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
        for (std::size_t f = 0; f < item.size(); ++f) {
            auto number = Number(item[f]);
            if (!number) return why = where + "[" + std::to_string(f) + "]: expected a finite number", false;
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
                if (field.isRequired) return why = where + "." + field.name + ": missing", false;
                continue;
            }
            auto number = Number(*member);
            if (!number) return why = where + "." + field.name + ": expected a finite number", false;
            *field.target = *number;
        }
        for (auto member = item.begin(); member != item.end(); ++member) {
            const bool isKnown =
                std::any_of(std::begin(fields), std::end(fields), [&](const Field& f) { return member.key() == f.name; });
            if (!isKnown) return why = where + "." + member.key() + ": unknown field", false;
        }
        return true;
    }
    return why = where + ": expected an array or an object", false;
}

} // namespace

bool FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& why) {
    const nlohmann::json* list = &json;
    if (json.is_object()) {
        auto keys = json.find("keys");
        if (keys == json.end()) return why = "keys: missing", false;
        for (auto member = json.begin(); member != json.end(); ++member)
            if (member.key() != "keys") return why = member.key() + ": unknown field", false;
        list = &*keys;
    }
    if (!list->is_array()) return why = "keys: expected an array of keys", false;

    AnimationCurve curve;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = "keys[" + std::to_string(i) + "]";
        Keyframe key;
        if (!ReadKey((*list)[i], where, key, why)) return false;
        if (curve.AddKey(key) < 0) return why = where + ".time: another key has this time", false;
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
