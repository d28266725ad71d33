#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine::tween {
namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float progress;
    float expected;
};

void PrintTo(const EaseCase& c, std::ostream* out) { *out << c.name; }

class TweenEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEase, KnownValue) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(ApplyEase(c.ease, c.progress), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Tween, TweenEase,
    ::testing::Values(
        EaseCase{"Linear", Ease::Linear, 0.3f, 0.3f}, EaseCase{"InQuad", Ease::InQuad, 0.5f, 0.25f},
        EaseCase{"OutQuad", Ease::OutQuad, 0.5f, 0.75f}, EaseCase{"InOutQuadFirstHalf", Ease::InOutQuad, 0.25f, 0.125f},
        EaseCase{"InOutQuadSecondHalf", Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{"InCubic", Ease::InCubic, 0.5f, 0.125f},
        EaseCase{"OutCubic", Ease::OutCubic, 0.5f, 0.875f}, EaseCase{"InOutCubic", Ease::InOutCubic, 0.25f, 0.0625f},
        EaseCase{"InOutSine", Ease::InOutSine, 0.5f, 0.5f}, EaseCase{"OutBounceFirstArc", Ease::OutBounce, 0.2f, 0.3025f},
        EaseCase{"ClampedBelow", Ease::OutBack, -1.0f, 0.0f}, EaseCase{"ClampedAbove", Ease::InQuad, 2.0f, 1.0f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

TEST(TweenEaseShape, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
                      Ease::InOutSine, Ease::OutBack, Ease::OutElastic, Ease::OutBounce}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(ApplyEase(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(ApplyEase(ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(ApplyEase(ease, 0.999f), 1.0f, 0.05f) << "continuous at the end";
    }
}

TEST(TweenEaseShape, BackAndElasticOvershoot) {
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(ApplyEase(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(TweenEaseShape, DefaultIsASmoothEaseInOut) {
    // Slow at both ends, symmetric about the middle.
    EXPECT_LT(ApplyEase(DEFAULT_EASE, 0.1f), 0.1f);
    EXPECT_GT(ApplyEase(DEFAULT_EASE, 0.9f), 0.9f);
    EXPECT_NEAR(ApplyEase(DEFAULT_EASE, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ApplyEase(DEFAULT_EASE, 0.3f) + ApplyEase(DEFAULT_EASE, 0.7f), 1.0f, 1e-6f);
}

} // namespace
} // namespace engine::tween
