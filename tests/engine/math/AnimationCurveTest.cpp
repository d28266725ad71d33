#include "engine/math/AnimationCurve.h"
#include "engine/resources/AnimationCurveJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(AnimationCurve, DegenerateCurvesAndClamping) {
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);

    AnimationCurve single;
    single.AddKey({2.0f, 5.0f, 3.0f, 3.0f});
    EXPECT_EQ(single.Evaluate(-10.0f), 5.0f);
    EXPECT_EQ(single.Evaluate(2.0f), 5.0f);
    EXPECT_EQ(single.Evaluate(10.0f), 5.0f);

    // Steep tangents must not leak outside the key range.
    AnimationCurve steep({{0.0f, 1.0f, 9.0f, 9.0f}, {1.0f, 2.0f, 9.0f, 9.0f}});
    EXPECT_EQ(steep.Evaluate(-0.5f), 1.0f);
    EXPECT_EQ(steep.Evaluate(1.5f), 2.0f);
}

TEST(AnimationCurve, PassesThroughEveryKey) {
    AnimationCurve curve({{0.0f, 1.0f, 2.0f, -1.0f}, {0.5f, -3.0f, 4.0f, 0.5f}, {3.0f, 2.0f, 1.0f, 7.0f}});
    for (const Keyframe& key : curve.Keys()) EXPECT_FLOAT_EQ(curve.Evaluate(key.time), key.value);
}

TEST(AnimationCurve, HermiteUsesOutThenInTangentScaledByTheInterval) {
    // Interval 2, u = 0.5: h10 = 1/8, h11 = -1/8, so value = (a+b)/2 + 2/8·(out - in).
    AnimationCurve curve({{1.0f, 0.0f, 100.0f, 1.0f}, {3.0f, 4.0f, -3.0f, 100.0f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 2.0f + 0.25f * (1.0f - -3.0f));

    // A linear curve over a non-unit interval is a straight line only if the
    // tangents are scaled by the interval.
    AnimationCurve line = AnimationCurve::Linear(1.0f, 1.0f, 5.0f, 9.0f);
    for (float t : {1.5f, 2.0f, 3.3f, 4.9f}) EXPECT_NEAR(line.Evaluate(t), 1.0f + 2.0f * (t - 1.0f), 1e-5f) << t;
}

TEST(AnimationCurve, HelperShapes) {
    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 10.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(1.0f), 5.0f);
    EXPECT_LT(ease.Evaluate(0.2f), 1.0f) << "slow start";
    EXPECT_GT(ease.Evaluate(1.8f), 9.0f) << "slow end";

    AnimationCurve constant = AnimationCurve::Constant(0.0f, 1.0f, 4.0f);
    EXPECT_EQ(constant.Evaluate(0.3f), 4.0f);

    AnimationCurve zeroLength = AnimationCurve::Linear(1.0f, 2.0f, 1.0f, 8.0f);
    EXPECT_EQ(zeroLength.KeyCount(), 1);
    EXPECT_EQ(zeroLength.Evaluate(0.0f), 2.0f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesARepeatedTime) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
    ASSERT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.Key(1).value, 10.0f);
    EXPECT_EQ(curve.Key(2).time, 2.0f);
    EXPECT_TRUE(curve.RemoveKey(0));
    EXPECT_FALSE(curve.RemoveKey(5));
    EXPECT_EQ(curve.Key(0).time, 1.0f);
}

// The stroke smoother builds one key per point at times 0, 1, 2, ... and
// smooths every key with weight 0.
TEST(AnimationCurveSmooth, UnitSpacedKeysGetCatmullRomTangents) {
    const std::vector<float> values = {0.0f, 2.0f, 3.0f, 7.0f};
    AnimationCurve curve;
    for (std::size_t i = 0; i < values.size(); ++i) curve.AddKey(static_cast<float>(i), values[i]);
    for (int i = 0; i < curve.KeyCount(); ++i) curve.SmoothTangents(i, 0.0f);

    const std::vector<float> expected = {2.0f, 1.5f, 2.5f, 4.0f}; // ends: slope to the neighbour
    for (int i = 0; i < curve.KeyCount(); ++i) {
        EXPECT_FLOAT_EQ(curve.Key(i).inTangent, expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_FLOAT_EQ(curve.Key(i).outTangent, expected[static_cast<std::size_t>(i)]) << i;
    }
    // Between keys 1 and 2 at u = 0.5: (2 + 3)/2 + (1.5 - 2.5)/8.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 2.5f - 0.125f);
}

TEST(AnimationCurveSmooth, TwoSmoothedKeysMakeAStraightSegment) {
    AnimationCurve curve({{0.0f, 1.0f}, {1.0f, 3.0f}});
    curve.SmoothTangents(0, 0.0f);
    curve.SmoothTangents(1, 0.0f);
    for (float t : {0.25f, 0.5f, 0.75f}) EXPECT_FLOAT_EQ(curve.Evaluate(t), 1.0f + 2.0f * t);
}

TEST(AnimationCurveSmooth, UnevenSpacingUsesTheLineThroughTheNeighboursAndWeightFlattens) {
    AnimationCurve curve({{0.0f, 0.0f}, {1.0f, 5.0f}, {4.0f, 8.0f}});
    curve.SmoothTangents(1, 0.0f);
    EXPECT_FLOAT_EQ(curve.Key(1).outTangent, 2.0f); // (8 - 0) / (4 - 0)
    curve.SmoothTangents(1, 0.5f);
    EXPECT_FLOAT_EQ(curve.Key(1).inTangent, 1.0f);
    curve.SmoothTangents(1, 3.0f); // clamped to 1: flat
    EXPECT_EQ(curve.Key(1).outTangent, 0.0f);

    AnimationCurve before = curve;
    curve.SmoothTangents(7, 0.0f);
    curve.SmoothTangents(-1, 0.0f);
    EXPECT_EQ(curve, before);

    AnimationCurve lone({{1.0f, 2.0f, 5.0f, 5.0f}});
    lone.SmoothTangents(0, 0.0f);
    EXPECT_EQ(lone.Key(0).outTangent, 0.0f);
}

TEST(AnimationCurveJson, BothFormsReadTheSameCurveAndRoundTrip) {
    const auto compact = nlohmann::json::parse(R"({"keys": [[1, 2, 0.5, -0.5], [0, 1, 0, 0.25], [2, 3]]})");
    const auto verbose = nlohmann::json::parse(R"([
        {"time": 0, "value": 1, "outTangent": 0.25},
        {"time": 1, "value": 2, "inTangent": 0.5, "outTangent": -0.5},
        {"time": 2, "value": 3}])");
    AnimationCurve a, b, c;
    std::string why;
    ASSERT_TRUE(FromJson(compact, a, why)) << why;
    ASSERT_TRUE(FromJson(verbose, b, why)) << why;
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.KeyCount(), 3);
    EXPECT_EQ(a.Key(0), (Keyframe{0.0f, 1.0f, 0.0f, 0.25f}));

    AnimationCurve odd({{0.1f, 1.0f / 3.0f, -2.7f, 1e-7f}, {0.7f, 2.0f, 0.0f, 0.0f}});
    ASSERT_TRUE(FromJson(nlohmann::json::parse(ToJson(odd).dump()), c, why)) << why;
    EXPECT_EQ(c, odd);
}

struct BadCurve {
    const char* name;
    const char* json;
    const char* fragment; // expected in the message
};

void PrintTo(const BadCurve& c, std::ostream* out) { *out << c.json; }

class AnimationCurveJsonErrors : public ::testing::TestWithParam<BadCurve> {};

TEST_P(AnimationCurveJsonErrors, FailsNamingTheFieldAndLeavesTheCurveAlone) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    const AnimationCurve before = curve;
    std::string why;
    EXPECT_FALSE(FromJson(nlohmann::json::parse(GetParam().json), curve, why));
    EXPECT_NE(why.find(GetParam().fragment), std::string::npos) << why;
    EXPECT_EQ(curve, before);
}

INSTANTIATE_TEST_SUITE_P(
    AnimationCurve, AnimationCurveJsonErrors,
    ::testing::Values(BadCurve{"NeitherListNorObject", R"(5)", "keys: expected an array"},
                      BadCurve{"NoKeysMember", R"({"key": []})", "keys: missing"},
                      BadCurve{"UnknownMember", R"({"keys": [], "wrap": 1})", "wrap: unknown field"},
                      BadCurve{"KeysNotAList", R"({"keys": "none"})", "keys: expected an array"},
                      BadCurve{"KeyOfOneNumber", R"({"keys": [[0, 1], [1]]})", "keys[1]: expected [time, value]"},
                      BadCurve{"ValueNotANumber", R"({"keys": [[0, "a"]]})", "keys[0][1]: expected a finite number"},
                      BadCurve{"ValueBeyondFloat", R"({"keys": [[0, 1e300]]})", "keys[0][1]: expected a finite number"},
                      BadCurve{"KeyWithoutValue", R"([{"time": 0}])", "keys[0].value: missing"},
                      BadCurve{"NullTangent", R"([{"time": 0, "value": 1, "outTangent": null}])", "keys[0].outTangent"},
                      BadCurve{"UnknownKeyMember", R"([{"time": 0, "value": 1, "weight": 2}])", "keys[0].weight: unknown field"},
                      BadCurve{"RepeatedTime", R"([[0, 1], [0, 2]])", "keys[1].time"},
                      BadCurve{"KeyOfTrue", R"([true])", "keys[0]"}),
    [](const ::testing::TestParamInfo<BadCurve>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
