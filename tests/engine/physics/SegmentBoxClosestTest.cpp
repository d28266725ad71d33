// The closed-form closest point of a segment to a box against a brute-force
// minimum over the segment, for segments that cross several of the box's planes in
// every order (the pieces between crossings must be taken in order of t).
#include <cmath>
#include <random>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/physics/SegmentBoxClosest.h"

namespace {

TEST(SegmentBoxClosestTest, AgreesWithABruteForceMinimumForSegmentsCrossingSeveralPlanes) {
    std::mt19937 random(20270104);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f), size(0.2f, 1.5f);
    int crossingSeveral = 0;
    for (int n = 0; n < 2000; ++n) {
        const glm::vec3 half(size(random), size(random), size(random));
        const glm::vec3 a(coordinate(random), coordinate(random), coordinate(random));
        const glm::vec3 b(coordinate(random), coordinate(random), coordinate(random));
        int crossings = 0;
        for (int i = 0; i < 3; ++i)
            for (float plane : {-half[i], half[i]})
                if ((a[i] - plane) * (b[i] - plane) < 0) ++crossings;
        if (crossings >= 3) ++crossingSeveral;

        const auto closest = engine::ClosestOnSegmentToBox<float>(a, b, half);
        ASSERT_GE(closest.t, 0.0f);
        ASSERT_LE(closest.t, 1.0f);
        const float atT = engine::DistanceSquaredToBox<float>(glm::vec3(a + (b - a) * closest.t), half);
        EXPECT_NEAR(closest.distanceSquared, atT, 1e-5f) << "the distance is the one at t";
        float brute = atT;
        for (int k = 0; k <= 4000; ++k) {
            float t = static_cast<float>(k) / 4000.0f;
            brute = std::min(brute, engine::DistanceSquaredToBox<float>(glm::vec3(a + (b - a) * t), half));
        }
        // A step of 1/4000 over a segment of at most ~10 misses the minimum by a hair at most.
        EXPECT_LE(closest.distanceSquared, brute + 1e-4f)
            << "segment " << n << " crossing " << crossings << " planes: closed form " << closest.distanceSquared << ", sampled "
            << brute;
    }
    EXPECT_GT(crossingSeveral, 200) << "the cases this is about";
}

} // namespace
