#pragma once
// JsonToFloat: one JSON number into a float field, for every reader of asset files.
// A double beyond the float range would narrow to infinity (converting it is
// undefined besides), so a number passes only when it lies within the float range
// and its narrowed value is finite.
//
//   float friction = 0;
//   if (!engine::JsonToFloat(j["dynamicFriction"], friction)) return Refuse("beyond the range of a float");
#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

/// True, with `out` set, for a JSON number whose float value is finite; `out` is
/// left alone otherwise (not a number, or beyond the float range).
inline bool JsonToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    const float f = static_cast<float>(d);
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

} // namespace engine
