#pragma once
// The point of a segment closest to an axis-aligned box centred on the origin, in
// closed form: the capsule-box contact's core (physics/bullet/CapsuleBoxAlgorithm),
// written once for any 3-vector type with operator[] and the usual arithmetic, so
// that tests can check it without the physics library's types.
//
//   auto c = engine::ClosestOnSegmentToBox(a, b, half);   // c.t in [0, 1], c.distanceSquared
#include <algorithm>
#include <utility>

namespace engine {

template <class Scalar> struct SegmentBoxClosest {
    Scalar t = 0;               ///< of the point a + t·(b − a)
    Scalar distanceSquared = 0; ///< from that point to the box
};

/// Squared distance from `p` to the box [−half, half].
template <class Scalar, class Vec> Scalar DistanceSquaredToBox(const Vec& p, const Vec& half) {
    Scalar sum = 0;
    for (int i = 0; i < 3; ++i) {
        Scalar outside = p[i] - std::clamp(p[i], -half[i], half[i]);
        sum += outside * outside;
    }
    return sum;
}

/// The parameter t in [0, 1] of the point of segment a + t·(b − a) closest to the
/// box [−half, half] (both in the box's frame), and its squared distance.
template <class Scalar, class Vec> SegmentBoxClosest<Scalar> ClosestOnSegmentToBox(const Vec& a, const Vec& b, const Vec& half) {
    // The squared distance is convex in t and quadratic between the values of t at
    // which the segment crosses one of the box's six planes: minimise each piece.
    Vec d = b - a;
    Scalar cuts[8];
    int count = 0;
    cuts[count++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (Scalar plane : {-half[i], half[i]}) {
            Scalar t = (plane - a[i]) / d[i];
            if (t > 0 && t < 1) cuts[count++] = t;
        }
    }
    cuts[count++] = 1;
    // At most eight values: an insertion sort.
    for (int i = 2; i < count - 1; ++i)
        for (int j = i; j > 1 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);

    SegmentBoxClosest<Scalar> best{0, DistanceSquaredToBox<Scalar>(a, half)};
    for (int k = 0; k + 1 < count; ++k) {
        Scalar t0 = cuts[k], t1 = cuts[k + 1];
        if (!(t1 > t0)) continue;
        // Which side of the box each coordinate is on inside this piece.
        Vec middle = a + d * ((t0 + t1) * Scalar(0.5));
        Scalar quadratic = 0, linear = 0;
        for (int i = 0; i < 3; ++i) {
            Scalar plane;
            if (middle[i] > half[i])
                plane = half[i];
            else if (middle[i] < -half[i])
                plane = -half[i];
            else
                continue;
            quadratic += d[i] * d[i];
            linear += d[i] * (a[i] - plane);
        }
        // Constant over the piece (a segment parallel to what it faces): its middle.
        Scalar t = quadratic > 0 ? std::clamp(-linear / quadratic, t0, t1) : (t0 + t1) * Scalar(0.5);
        Scalar distance = DistanceSquaredToBox<Scalar>(Vec(a + d * t), half);
        if (distance < best.distanceSquared) best = {t, distance};
    }
    Scalar atEnd = DistanceSquaredToBox<Scalar>(b, half);
    if (atEnd < best.distanceSquared) best = {1, atEnd};
    return best;
}

} // namespace engine
