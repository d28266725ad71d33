#pragma once
// Keyframe curves as serialised fields: a component that declares
//   v("showCurve", showCurve);   // engine::AnimationCurve
// reads {"keys": [[time, value, inTangent, outTangent], ...]} (or the list-of-keys
// form, see engine/anim/AnimationCurve.h) from its object template.
// Include this header only in .cpp files, after engine/resources/Fields.h.
#include "engine/anim/AnimationCurve.h"
#include "engine/resources/Fields.h"

namespace engine {

template <> struct FieldCodec<AnimationCurve> {
    static bool Read(AnimationCurve& v, const Json& j, FieldReadContext&, std::string& why) {
        return FromJson(j, v, &why);
    }
    static Json Write(const AnimationCurve& v, FieldWriteContext&) { return ToJson(v); }
};

} // namespace engine
