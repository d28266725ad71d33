#pragma once
// CubicBezierCurve: the curve between two consecutive spline nodes.
//
// Control points: n1.position, n1.direction, 2 * n2.position - n2.direction,
// n2.position. With direction = position + T / 3 at both nodes this is the cubic
// Hermite segment with end tangents T1 and T2.
//
//   CubicBezierCurve curve(a, b);
//   glm::vec3 p = curve.Location(0.5f);
//   CurveSample s = curve.GetSampleAtDistance(curve.Length() * 0.25f);
//
// Time t runs over [0, 1] (clamped). The length is measured on a polyline of
// LENGTH_STEPS chords when it is first needed (a body shaped from a stroke needs
// node positions only; its mesh needs lengths later); distances map to times
// through that table, so a distance is exact at the table's points and linear
// between them.
#include <array>

#include <glm/glm.hpp>

#include "engine/spline/CurveSample.h"
#include "engine/spline/SplineNode.h"

namespace engine::spline {

class CubicBezierCurve {
public:
    static constexpr int LENGTH_STEPS = 32;

    CubicBezierCurve(const SplineNode& start, const SplineNode& end);

    const SplineNode& Node1() const { return n1; }
    const SplineNode& Node2() const { return n2; }
    /// Replaces the end nodes and measures the curve again.
    void SetNodes(const SplineNode& start, const SplineNode& end);

    /// Control point 0..3.
    glm::vec3 ControlPoint(int index) const;

    glm::vec3 Location(float t) const;
    /// The derivative dLocation/dt (not normalised; zero at a node whose direction equals its position).
    glm::vec3 Tangent(float t) const;
    /// The unit direction of travel at t, as CurveSample::tangent.
    glm::vec3 Direction(float t) const;
    /// The nodes' up vectors interpolated by t, then made unit and at right angles to Direction(t).
    glm::vec3 Up(float t) const;

    float Length() const {
        if (!isMeasured) Measure();
        return length;
    }
    /// The distance along the curve at time t, and its inverse (distance clamped to [0, Length()]).
    float DistanceAtTime(float t) const;
    float TimeAtDistance(float distance) const;

    CurveSample GetSample(float t) const;
    CurveSample GetSampleAtDistance(float distance) const;

private:
    void Measure() const;
    glm::vec3 UpAlong(float t, const glm::vec3& forward) const;

    SplineNode n1, n2;
    glm::vec3 p0{0.0f}, p1{0.0f}, p2{0.0f}, p3{0.0f};
    // Measured on first use: a cache of the nodes' curve, hence mutable.
    mutable std::array<float, LENGTH_STEPS + 1> distances{}; // distance at t = i / LENGTH_STEPS
    mutable float length = 0.0f;
    mutable bool isMeasured = false;
};

} // namespace engine::spline
