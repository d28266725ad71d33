#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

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
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float time) { return k.time < time; });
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
    auto right = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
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

} // namespace engine
