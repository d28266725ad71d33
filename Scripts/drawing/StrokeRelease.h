#pragma once
// StrokeRelease: what becomes of a stroke when the finger lifts, written once for
// the drawing surface, the tests and the benchmarks.
//
//   raw samples (drawing-plane units)
//     -> Played:   simplified (Ramer-Douglas-Peucker, a tolerance that grows with the
//                  number of samples) and put on the share code's grid; this is what
//                  a share code holds and where a replay enters
//     -> Smoothed: densified along a smooth curve through those points (LineSmoother):
//                  what the body is shaped from
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

class StrokeRelease {
public:
    StrokeRelease() = delete;
    /// The simplification tolerance for a stroke of `samples` raw samples: 1/20000 of a
    /// unit per sample, at most 0.05 (long strokes drop more of their near-collinear points).
    static float SimplifyTolerance(std::size_t samples);
    /// The stroke as it is played and shared.
    static std::vector<glm::vec2> Played(const std::vector<glm::vec2>& raw);
    /// The points the body is shaped from, for a played stroke.
    static std::vector<glm::vec2> Smoothed(const std::vector<glm::vec2>& played);
    /// Played, then Smoothed: the whole release.
    static std::vector<glm::vec2> Release(const std::vector<glm::vec2>& raw) { return Smoothed(Played(raw)); }
};
