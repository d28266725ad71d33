#pragma once
// The JSON forms of an AnimationCurve (see engine/math/AnimationCurve.h):
//   {"keys": [[time, value, inTangent, outTangent], ...]}
// or a list of key objects
//   [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]
// Curves are written in the first, compact form.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AnimationCurve;

/// Reads either JSON form (see the top of this file) into `out`. On failure
/// returns false, leaves `out` unchanged and says in `why` which key and field
/// are wrong, e.g. "keys[2].value: expected a finite number".
/// Unknown members, non-numbers and repeated key times are errors.
bool FromJson(const nlohmann::json& json, AnimationCurve& out, std::string& why);

/// The compact form {"keys": [[time, value, inTangent, outTangent], ...]}.
nlohmann::json ToJson(const AnimationCurve& curve);

} // namespace engine
