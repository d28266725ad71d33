// The level checker: the same results on one worker and on many, the seeded
// random strokes, and what the report counts as unwinnable or trivial.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/resources/Resources.h"
#include "scenario/AttemptPool.h"
#include "scenario/LevelChecker.h"
#include "scenario/RandomStrokes.h"

namespace {

using scenario::AttemptResult;
using scenario::LevelCheckReport;

TEST(LevelCheckerTest, ResultsDoNotDependOnTheNumberOfWorkers) {
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    // A hand-made stage and a generated one, named shapes and random strokes.
    std::vector<std::string> shapes = {"circle", "vline", "zigzag"};
    auto one = scenario::LevelChecker::Run(30, 31, shapes, 5, 1, nullptr);
    size_t calls = 0;
    auto many = scenario::LevelChecker::Run(30, 31, shapes, 5, 4, [&](size_t done, size_t total) {
        ++calls;
        EXPECT_EQ(done, calls);
        EXPECT_EQ(total, 16u);
    });
    EXPECT_EQ(calls, 16u);
    for (int stage : {30, 31}) {
        ASSERT_EQ(one.results[stage].size(), 3u);
        ASSERT_EQ(one.randomResults[stage].size(), 5u);
        auto same = [stage](const std::vector<AttemptResult>& a, const std::vector<AttemptResult>& b) {
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                SCOPED_TRACE("stage " + std::to_string(stage) + " attempt " + std::to_string(i));
                EXPECT_NE(a[i].reason, "error");
                EXPECT_EQ(a[i].reason, b[i].reason);
                EXPECT_EQ(a[i].coins, b[i].coins);
                EXPECT_DOUBLE_EQ(a[i].seconds, b[i].seconds);
            }
        };
        same(one.results[stage], many.results[stage]);
        same(one.randomResults[stage], many.randomResults[stage]);
    }
}

#if defined(__linux__)
TEST(LevelCheckerTest, DefaultWorkersAreTheCpusTheProcessMayRunOn) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
    EXPECT_EQ(scenario::AttemptPool::DefaultWorkers(), CPU_COUNT(&before));
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    int workers = scenario::AttemptPool::DefaultWorkers();
    ASSERT_EQ(sched_setaffinity(0, sizeof(before), &before), 0);
    EXPECT_EQ(workers, 1) << "as under taskset -c " << first;
}
#endif

TEST(LevelCheckerTest, RandomStrokesAreFixedVariedAndInsideTheArea) {
    const auto& families = scenario::RandomStrokes::Families();
    float smallest = 1, largest = 0;
    for (int i = 0; i < 200; ++i) {
        auto a = scenario::RandomStrokes::Make(i), b = scenario::RandomStrokes::Make(i);
        ASSERT_EQ(a.points, b.points) << "stroke " << i;
        EXPECT_EQ(a.family, families[static_cast<size_t>(i) % families.size()]);
        ASSERT_GE(a.points.size(), 10u);
        glm::vec2 lo(1), hi(0);
        for (auto& p : a.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_GE(lo.x, 0.05f - 1e-5f) << "stroke " << i;
        EXPECT_GE(lo.y, 0.05f - 1e-5f) << "stroke " << i;
        EXPECT_LE(hi.x, 0.95f + 1e-5f) << "stroke " << i;
        EXPECT_LE(hi.y, 0.95f + 1e-5f) << "stroke " << i;
        float extent = glm::max(hi.x - lo.x, hi.y - lo.y);
        smallest = std::min(smallest, extent);
        largest = std::max(largest, extent);
    }
    EXPECT_LT(smallest, 0.25f); // small strokes and big ones
    EXPECT_GT(largest, 0.7f);
    EXPECT_NE(scenario::RandomStrokes::Make(0).points, scenario::RandomStrokes::Make(8).points);
    // The edge family keeps close to an edge of the area.
    for (int i = 4; i < 200; i += 8) {
        auto stroke = scenario::RandomStrokes::Make(i);
        ASSERT_EQ(stroke.family, "edge");
        glm::vec2 lo(1), hi(0);
        for (auto& p : stroke.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        float nearest = std::min({lo.x, lo.y, 1 - hi.x, 1 - hi.y});
        EXPECT_LE(nearest, 0.2f) << "stroke " << i;
    }
}

TEST(LevelCheckerTest, ReportCountsWinsSharesAndStagesNothingOrEverythingWins) {
    auto won = [](bool w) {
        AttemptResult r;
        r.win = w;
        r.reason = w ? "goal" : "fall";
        return r;
    };
    LevelCheckReport report;
    report.shapes = {"line", "circle", "dot"};
    report.randomCount = 4;
    report.results[1] = {won(true), won(true), won(false)};   // every shape that makes a body
    report.results[2] = {won(false), won(false), won(false)}; // saved by a random stroke
    report.results[3] = {won(false), won(false), won(false)}; // nothing
    report.randomResults[1] = {won(true), won(true), won(true), won(false)};
    report.randomResults[2] = {won(false), won(true), won(false), won(false)};
    report.randomResults[3] = {won(false), won(false), won(false), won(false)};
    EXPECT_EQ(report.UnwinnableStages(), std::vector<int>{3});
    EXPECT_EQ(report.TrivialStages(), std::vector<int>{1});
    EXPECT_EQ(report.WinsPerShape(), (std::vector<int>{1, 1, 0}));
    EXPECT_DOUBLE_EQ(report.RandomShare(1), 0.75);
    EXPECT_DOUBLE_EQ(report.RandomShare(2, "arc"), 1.0);
    EXPECT_DOUBLE_EQ(report.RandomShare(2, "line"), 0.0);
    // Stages 2 and 3 differ only on the second random stroke: alike for 3 of 4.
    auto alike = report.AlikeStages(0.7);
    ASSERT_EQ(alike.size(), 1u);
    EXPECT_EQ(alike[0].first, 2);
    EXPECT_EQ(alike[0].second, 3);
    EXPECT_DOUBLE_EQ(alike[0].share, 0.75);
    EXPECT_TRUE(report.AlikeStages(0.75).empty()) << "more than the share, not as much";
    std::string csv = report.DifficultyCsv();
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "stage,random,line,arc,loop,zigzag,edge,spiral,scribble,fill,named");
    EXPECT_NE(csv.find("\n1,0.7500,1.0000,1.0000,1.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.6667\n"), std::string::npos) << csv;
}

} // namespace
