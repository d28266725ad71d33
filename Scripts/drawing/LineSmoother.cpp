#include "Scripts/drawing/LineSmoother.h"

#include <array>

#include "engine/math/AnimationCurve.h"

namespace {

template <int N, class V> std::vector<V> Smooth(const std::vector<V>& input, float segmentSize) {
    std::vector<V> output;
    const int count = static_cast<int>(input.size());
    if (count == 0) return output;
    std::array<engine::AnimationCurve, N> curves;
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < N; ++c) curves[c].AddKey(static_cast<float>(i), input[static_cast<size_t>(i)][c]);
    for (int c = 0; c < N; ++c)
        for (int k = 0; k < count; ++k) curves[c].SmoothTangents(k, 0.0f);

    output.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        const V& a = input[static_cast<size_t>(i)];
        output.push_back(a);
        if (i + 1 >= count) break;
        const V& b = input[static_cast<size_t>(i + 1)];
        float distance;
        if constexpr (N == 2)
            distance = glm::length(glm::vec3(b.x - a.x, b.y - a.y, 0.0f));
        else
            distance = glm::length(b - a);
        float pieces = distance / segmentSize;
        // Checked before the conversion: a float beyond the int range converts to
        // an undefined value. The negated test also skips NaN (bad input or size).
        if (!(pieces >= 2.0f) || !(segmentSize > 0.0f)) continue;
        int k = pieces >= static_cast<float>(LineSmoother::MAX_SEGMENTS_PER_GAP) ? LineSmoother::MAX_SEGMENTS_PER_GAP
                                                                                 : static_cast<int>(pieces);
        for (int s = 1; s < k; ++s) {
            float t = static_cast<float>(s) / static_cast<float>(k) + static_cast<float>(i);
            V p;
            for (int c = 0; c < N; ++c) p[c] = curves[c].Evaluate(t);
            output.push_back(p);
        }
    }
    return output;
}

} // namespace

std::vector<glm::vec2> LineSmoother::SmoothLine(const std::vector<glm::vec2>& inputPoints, float segmentSize) {
    return Smooth<2>(inputPoints, segmentSize);
}

std::vector<glm::vec3> LineSmoother::SmoothLine(const std::vector<glm::vec3>& inputPoints, float segmentSize) {
    return Smooth<3>(inputPoints, segmentSize);
}
