#pragma once
// A keyframe curve: value over time, cubic Hermite between neighbouring keys.
//
//   engine::AnimationCurve curve;
//   curve.AddKey({0.0f, 0.0f});
//   curve.AddKey({1.0f, 2.0f});
//   curve.AddKey({2.0f, 1.0f});
//   for (int i = 0; i < curve.KeyCount(); ++i) curve.SmoothTangents(i, 0.0f);
//   float y = curve.Evaluate(0.5f);
//
//   auto ramp = engine::AnimationCurve::Linear(0, 0, 1, 1);
//
// In object templates a curve is written as
//   {"keys": [[time, value, inTangent, outTangent], ...]}
// or as a list of key objects
//   [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]
// (the tangents may be left out: 0); engine/resources/AnimationCurveJson.h converts.
//
// Tangents are slopes (value units per time unit) and must be finite.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slope arriving at the key from the left
    float outTangent = 0; // slope leaving the key to the right

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; keys with a time already present are dropped.
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    /// A straight line from (t0, v0) to (t1, v1): both tangents are its slope.
    /// With t0 == t1 the curve holds the single key (t0, v0).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-curve from (t0, v0) to (t1, v1) with flat tangents.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// The value `value` between t0 and t1 (two keys with flat tangents).
    static AnimationCurve Constant(float t0, float t1, float value);

    /// Inserts `key` in time order and returns its index, or -1 (curve
    /// unchanged) if a key with exactly that time exists already.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    /// Removes the key at `index`; returns false if there is none.
    bool RemoveKey(int index);

    int KeyCount() const { return static_cast<int>(keys.size()); }
    /// The key at `index`, which must be in [0, KeyCount()).
    const Keyframe& Key(int index) const { return keys.at(static_cast<std::size_t>(index)); }
    /// Keys sorted by time, times unique.
    const std::vector<Keyframe>& Keys() const { return keys; }

    /// The curve's value at time `t`:
    /// - no keys: 0; one key: its value at every time;
    /// - before the first key / after the last: the first / last key's value;
    /// - between keys a (left) and b (right), with d = b.time - a.time and
    ///   u = (t - a.time) / d: the cubic Hermite
    ///   h00(u)·a.value + h10(u)·d·a.outTangent + h01(u)·b.value + h11(u)·d·b.inTangent.
    float Evaluate(float t) const;

    /// Sets both tangents of the key at `index` to (1 - w) · s, with w =
    /// `weight` clamped to [0, 1] (0 keeps the slope, 1 makes the key flat) and s:
    /// - an inner key: the slope of the line through its two neighbours,
    ///   (next.value - prev.value) / (next.time - prev.time); with keys one time
    ///   unit apart this is the mean of the slopes to the two neighbours
    ///   (the Catmull-Rom tangent);
    /// - the first / last key: the slope of the segment to its only neighbour,
    ///   so that a two-key curve smoothed with weight 0 is a straight line;
    /// - a lone key: 0.
    /// An index out of range changes nothing.
    void SmoothTangents(int index, float weight);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys;
};

} // namespace engine
