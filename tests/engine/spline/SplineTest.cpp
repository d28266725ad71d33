// Bézier curves between nodes, and the spline's node operations and notifications.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Runtime.h"
#include "engine/object/Scene.h"
#include "engine/data/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/spline/CubicBezierCurve.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineRegistration.h"

using namespace engine;
using namespace engine::spline;

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Cubic Hermite segment from p0 (tangent t0) to p1 (tangent t1).
glm::vec3 Hermite(const glm::vec3& p0, const glm::vec3& t0, const glm::vec3& p1, const glm::vec3& t1, float s) {
    float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * t0 + (-2 * s3 + 3 * s2) * p1 + (s3 - s2) * t1;
}

TEST(CubicBezierCurveTest, NodesWithThirdTangentDirectionsGiveTheHermiteSegment) {
    struct Case {
        glm::vec3 p0, t0, p1, t1;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, // a straight chord
        {{0, 0, 0}, {0, 0, 0}, {2, 1, 0}, {0, 0, 0}}, // zero tangents at both ends (a two-point stroke)
        {{1, 2, 0}, {0.5f, 2, 0}, {3, -1, 0}, {-1, -1, 0}},
        {{0, 0, 0}, {0, 3, 1}, {0, 0, 5}, {4, 0, 0}}, // out of the plane
    };
    for (const Case& c : cases) {
        CubicBezierCurve curve(SplineNode(c.p0, c.p0 + c.t0 / 3.0f), SplineNode(c.p1, c.p1 + c.t1 / 3.0f));
        ExpectNear(curve.ControlPoint(2), c.p1 - c.t1 / 3.0f, 1e-6f, "arriving control point mirrors the direction");
        ExpectNear(curve.Location(0), c.p0, 1e-6f, "start");
        ExpectNear(curve.Location(1), c.p1, 1e-6f, "end");
        ExpectNear(curve.Tangent(0), c.t0, 1e-5f, "derivative at the start");
        ExpectNear(curve.Tangent(1), c.t1, 1e-5f, "derivative at the end");
        for (float s : {0.25f, 0.5f, 0.8f}) ExpectNear(curve.Location(s), Hermite(c.p0, c.t0, c.p1, c.t1, s), 1e-5f, "inside");
    }
}

TEST(CubicBezierCurveTest, SamplesAreMeasuredByArcLengthAndFramedWhereTheDerivativeVanishes) {
    // Zero tangents make the time run slowly at the ends: distance must not follow time.
    const auto still = [](glm::vec3 p) {
        SplineNode n(p, p);
        n.up = {0, 0, 1};
        return n;
    };
    CubicBezierCurve curve(still({0, 0, 0}), still({3, 4, 0}));
    EXPECT_NEAR(curve.Length(), 5.0f, 1e-4f);
    const glm::vec3 along(0.6f, 0.8f, 0.0f);
    for (float d : {0.0f, 0.5f, 2.5f, 4.9f, 5.0f}) {
        CurveSample s = curve.GetSampleAtDistance(d);
        ExpectNear(s.location, along * d, 5e-3f, "location at distance " + std::to_string(d));
        EXPECT_FLOAT_EQ(s.distanceInCurve, d);
        ExpectNear(s.tangent, along, 1e-5f, "unit direction, also at the zero-derivative ends");
        ExpectNear(s.up, {0, 0, 1}, 1e-5f, "up");
        glm::quat q = s.Rotation();
        ExpectNear(q * glm::vec3(0, 0, 1), s.tangent, 1e-5f, "rotation maps +z to the tangent");
        ExpectNear(q * glm::vec3(0, 1, 0), s.up, 1e-5f, "rotation maps +y to the up");
    }
    EXPECT_NEAR(curve.GetSampleAtDistance(2.5f).timeInCurve, 0.5f, 1e-3f) << "symmetric curve: half way at t = 0.5";

    // An up along the tangent is replaced by a perpendicular one, never NaN.
    CubicBezierCurve upright(SplineNode({0, 0, 0}, {0, 1, 0}), SplineNode({0, 3, 0}, {0, 4, 0}));
    glm::vec3 up = upright.Up(0.5f);
    EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(up, upright.Direction(0.5f)), 0.0f, 1e-5f);
}

class SplineTest : public ::testing::Test {
protected:
    void SetUp() override {
        spline = runtime.GetScene().CreateGameObject("Body").AddComponent<Spline>();
        spline->onNodeListChanged.AddListener([this] { events.push_back("nodes:" + std::to_string(spline->CurveCount())); });
        // The length is already recomputed when the curve notification runs.
        spline->onCurveChanged.AddListener([this] { events.push_back("curve:" + std::to_string(spline->Length())); });
    }

    static SplineNode At(float x) { return SplineNode({x, 0, 0}, {x, 0, 0}); }

    Runtime runtime;
    Spline* spline = nullptr;
    std::vector<std::string> events;
};

TEST_F(SplineTest, AddNodeNotifiesAfterEachStepClearIsSilentRefreshResets) {
    spline->AddNode(At(0));
    spline->AddNode(At(2));
    spline->AddNode(At(3));
    EXPECT_EQ(events,
              (std::vector<std::string>{"nodes:0", "curve:0.000000", "nodes:1", "curve:2.000000", "nodes:2", "curve:3.000000"}));
    EXPECT_EQ(spline->CurveCount(), 2);
    EXPECT_EQ(spline->Curves()[1].Node1(), spline->Nodes()[1]) << "the new curve leaves the previous node";

    events.clear();
    auto before = spline->Version();
    spline->Clear();
    EXPECT_TRUE(events.empty()) << "Clear does not notify";
    EXPECT_EQ(spline->NodeCount(), 0);
    EXPECT_EQ(spline->CurveCount(), 0);
    EXPECT_EQ(spline->Length(), 0.0f);
    EXPECT_GT(spline->Version(), before) << "but a consumer can still see that it changed";

    spline->AddNode(At(0));
    spline->AddNode(At(1));
    spline->AddNode(At(5));
    events.clear();
    spline->RefreshCurves();
    EXPECT_EQ(events, (std::vector<std::string>{"nodes:2", "curve:5.000000"}));
}

TEST_F(SplineTest, SetNodesReplacesAllAtOnceAndLengthsFollowEveryChange) {
    for (float x : {0.0f, 1.0f}) spline->AddNode(At(x));
    EXPECT_FLOAT_EQ(spline->Length(), 1.0f); // measured, then made stale by the next change
    events.clear();
    spline->SetNodes({At(0), At(2), At(6), At(7)});
    EXPECT_EQ(events, (std::vector<std::string>{"nodes:3", "curve:7.000000"})) << "one reset for the whole set";
    EXPECT_EQ(spline->NodeCount(), 4);
    EXPECT_FLOAT_EQ(spline->CurveStartDistance(2), 6.0f);
    EXPECT_NEAR(spline->GetSampleAtDistance(4.0f).location.x, 4.0f, 1e-4f);
    spline->SetNode(3, At(10));
    EXPECT_FLOAT_EQ(spline->Length(), 10.0f);
    spline->SetNodes({});
    EXPECT_EQ(spline->CurveCount(), 0);
    EXPECT_EQ(spline->Length(), 0.0f);
}

TEST_F(SplineTest, InsertAndRemoveRejoinNeighboursAndBadIndicesChangeNothing) {
    for (float x : {0.0f, 1.0f, 4.0f}) spline->AddNode(At(x));
    spline->InsertNode(2, At(2));
    ASSERT_EQ(spline->NodeCount(), 4);
    EXPECT_EQ(spline->Curves()[2].Node1().position.x, 2.0f);
    EXPECT_EQ(spline->Curves()[1].Node2().position.x, 2.0f);
    spline->RemoveNode(0);
    EXPECT_EQ(spline->CurveCount(), 2);
    EXPECT_NEAR(spline->Length(), 3.0f, 1e-5f);

    ScopedLogCapture capture;
    auto version = spline->Version();
    spline->RemoveNode(3);
    spline->InsertNode(-1, At(9));
    EXPECT_EQ(capture.Count(LogLevel::Error, "out of range"), 2);
    EXPECT_EQ(spline->NodeCount(), 3);
    EXPECT_EQ(spline->Version(), version);
}

TEST_F(SplineTest, SamplesByTimeAndDistanceSpanEveryCurve) {
    for (float x : {0.0f, 1.0f, 4.0f}) spline->AddNode(At(x));
    CurveSample s = spline->GetSample(1.5f);
    EXPECT_FLOAT_EQ(s.timeInCurve, 0.5f);
    EXPECT_NEAR(s.location.x, 2.5f, 1e-5f);
    EXPECT_NEAR(spline->GetSample(2.0f).location.x, 4.0f, 1e-6f) << "t = curve count is the last node";
    EXPECT_NEAR(spline->GetSample(-1.0f).location.x, 0.0f, 1e-6f);

    CurveSample d = spline->GetSampleAtDistance(2.5f);
    EXPECT_NEAR(d.location.x, 2.5f, 5e-3f);
    EXPECT_NEAR(d.distanceInCurve, 1.5f, 1e-5f) << "distance within the second curve";
    EXPECT_NEAR(spline->GetSampleAtDistance(100.0f).location.x, 4.0f, 1e-5f) << "clamped to the length";
}

TEST_F(SplineTest, TemplateNodesBecomeCurvesInAwake) {
    RegisterSplineComponents();
    std::string why;
    auto prefab = Prefab::FromText(R"({"name": "Body", "components": [{"type": "Spline", "nodes": [
        {"position": [0, 0, 0], "direction": [0, 0, 0], "up": [0, 0, 1]},
        {"position": [0, 2, 0], "direction": [0, 2, 0], "scale": [2, 1], "roll": 30}]}]})",
                                   "Body.json", why);
    ASSERT_TRUE(prefab) << why;
    auto* made = prefab->Instantiate().GetComponent<Spline>();
    ASSERT_EQ(made->CurveCount(), 1);
    EXPECT_NEAR(made->Length(), 2.0f, 1e-5f);
    EXPECT_EQ(made->Nodes()[0].up, glm::vec3(0, 0, 1));
    EXPECT_EQ(made->Nodes()[1].up, glm::vec3(0, 1, 0)) << "default up";
    EXPECT_EQ(made->Nodes()[1].scale, glm::vec2(2, 1));
    EXPECT_FLOAT_EQ(made->GetSample(0.5f).roll, 15.0f);
}

} // namespace
