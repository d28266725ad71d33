#include "engine/spline/CubicBezierCurve.h"

#include <algorithm>
#include <cmath>

namespace engine::spline {

namespace {

constexpr float EPSILON = 1e-6f;

glm::vec3 Unit(const glm::vec3& v) {
    float len = glm::length(v);
    return len > EPSILON ? v / len : glm::vec3(0.0f);
}

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

} // namespace

CubicBezierCurve::CubicBezierCurve(const SplineNode& start, const SplineNode& end) { SetNodes(start, end); }

void CubicBezierCurve::SetNodes(const SplineNode& start, const SplineNode& end) {
    n1 = start;
    n2 = end;
    p0 = n1.position;
    p1 = n1.direction;
    p2 = 2.0f * n2.position - n2.direction;
    p3 = n2.position;
    isMeasured = false;
}

glm::vec3 CubicBezierCurve::ControlPoint(int index) const {
    switch (index) {
    case 0: return p0;
    case 1: return p1;
    case 2: return p2;
    default: return p3;
    }
}

glm::vec3 CubicBezierCurve::Location(float t) const {
    t = Clamp01(t);
    float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

glm::vec3 CubicBezierCurve::Tangent(float t) const {
    t = Clamp01(t);
    float u = 1.0f - t;
    return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

glm::vec3 CubicBezierCurve::Direction(float t) const {
    t = Clamp01(t);
    glm::vec3 d = Unit(Tangent(t));
    if (d != glm::vec3(0.0f)) return d;
    // The derivative vanishes (a node with a zero tangent): next to such a point
    // the curve moves along the second derivative, so that is the limit direction,
    // signed toward the inside of the curve.
    glm::vec3 second = 6.0f * ((1.0f - t) * (p2 - 2.0f * p1 + p0) + t * (p3 - 2.0f * p2 + p1));
    d = Unit(t < 0.5f ? second : -second);
    if (d != glm::vec3(0.0f)) return d;
    return Unit(p3 - p0);
}

glm::vec3 CubicBezierCurve::Up(float t) const { return UpAlong(Clamp01(t), Direction(t)); }

glm::vec3 CubicBezierCurve::UpAlong(float t, const glm::vec3& forward) const {
    glm::vec3 up = n1.up + (n2.up - n1.up) * t;
    glm::vec3 u = Unit(up - forward * glm::dot(up, forward));
    if (u != glm::vec3(0.0f)) return u;
    // The up runs along the tangent (or vanished): choose a stable perpendicular.
    glm::vec3 axis = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = Unit(axis - forward * glm::dot(axis, forward));
    return u != glm::vec3(0.0f) ? u : glm::vec3(0, 1, 0);
}

void CubicBezierCurve::Measure() const {
    // The chord points at t = i / LENGTH_STEPS by forward differences of the cubic
    // in power form, a + b t + c t^2 + d t^3: three additions per point instead of a
    // full evaluation (a stroke measures a thousand curves at once).
    const float h = 1.0f / LENGTH_STEPS;
    glm::vec3 b = 3.0f * (p1 - p0);
    glm::vec3 c = 3.0f * (p2 - 2.0f * p1 + p0);
    glm::vec3 d = p3 - p0 + 3.0f * (p1 - p2);
    glm::vec3 step = h * (b + h * (c + h * d));               // f(h) - f(0)
    glm::vec3 second = (2.0f * h * h) * (c + (3.0f * h) * d); // change of `step` from the first chord to the next
    glm::vec3 third = (6.0f * h * h * h) * d;
    distances[0] = 0.0f;
    glm::vec3 previous = p0;
    for (int i = 1; i <= LENGTH_STEPS; ++i) {
        glm::vec3 p = i == LENGTH_STEPS ? p3 : previous + step;
        distances[static_cast<size_t>(i)] = distances[static_cast<size_t>(i - 1)] + glm::length(p - previous);
        previous = p;
        step += second;
        second += third;
    }
    length = distances[LENGTH_STEPS];
    isMeasured = true;
}

float CubicBezierCurve::DistanceAtTime(float t) const {
    if (!isMeasured) Measure();
    float x = Clamp01(t) * LENGTH_STEPS;
    int i = std::min(static_cast<int>(x), LENGTH_STEPS - 1);
    float f = x - static_cast<float>(i);
    auto at = static_cast<size_t>(i);
    return distances[at] + (distances[at + 1] - distances[at]) * f;
}

float CubicBezierCurve::TimeAtDistance(float distance) const {
    if (!isMeasured) Measure();
    if (length <= 0.0f || distance <= 0.0f) return 0.0f;
    if (distance >= length) return 1.0f;
    // First table point at or beyond the distance; the chord before it holds it.
    auto it = std::lower_bound(distances.begin() + 1, distances.end(), distance);
    auto i = static_cast<size_t>(it - distances.begin());
    float d0 = distances[i - 1], d1 = distances[i];
    float f = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f;
    return (static_cast<float>(i - 1) + f) / LENGTH_STEPS;
}

CurveSample CubicBezierCurve::GetSample(float t) const {
    t = Clamp01(t);
    CurveSample s;
    s.location = Location(t);
    s.tangent = Direction(t);
    s.up = UpAlong(t, s.tangent);
    s.scale = n1.scale + (n2.scale - n1.scale) * t;
    s.roll = n1.roll + (n2.roll - n1.roll) * t;
    s.distanceInCurve = DistanceAtTime(t);
    s.timeInCurve = t;
    return s;
}

CurveSample CubicBezierCurve::GetSampleAtDistance(float distance) const {
    CurveSample s = GetSample(TimeAtDistance(distance));
    s.distanceInCurve = std::clamp(distance, 0.0f, Length());
    return s;
}

} // namespace engine::spline
