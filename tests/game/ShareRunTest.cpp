// A shared run replays the original: the code holds exactly the points the game
// played, and opening it ends on the same result, time, coins and pose.
#include <algorithm>

#include <gtest/gtest.h>

#include "ReferenceStrokes.h"
#include "Scripts/drawing/StrokeCode.h"
#include "engine/resources/Resources.h"
#include "scenario/AttemptPool.h"
#include "scenario/StrokeShapes.h"

namespace {

TEST(ShareRun, ReferenceStrokesAndNamedShapesReplayFromTheirCodesExactly) {
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    std::vector<scenario::AttemptJob> jobs;
    for (int stage = 1; stage <= 30; ++stage) {
        std::string error;
        auto stroke = ReferenceStroke(stage, error);
        ASSERT_TRUE(stroke) << "stage " << stage << ": " << error;
        jobs.push_back({stage, *stroke, ""});
        for (const std::string& shape : scenario::StrokeShapes::Names())
            if (shape != "dot") jobs.push_back({stage, *scenario::StrokeShapes::Get(shape), ""});
    }
    int workers = scenario::AttemptPool::DefaultWorkers();
    auto drawn = scenario::AttemptPool::Run(jobs, workers, nullptr);

    std::vector<scenario::AttemptJob> replays;
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(drawn[i].Line());
        ASSERT_FALSE(drawn[i].code.empty());
        EXPECT_LE(drawn[i].code.size(), 300u);
        std::string error;
        auto decoded = StrokeCode::Decode(drawn[i].code, error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->stage, jobs[i].stage);
        EXPECT_EQ(decoded->points, drawn[i].playedPoints);
        EXPECT_EQ(StrokeCode::Quantise(drawn[i].playedPoints), drawn[i].playedPoints) << "played off the grid";
        replays.push_back({0, {}, drawn[i].code});
    }
    auto replayed = scenario::AttemptPool::Run(replays, workers, nullptr);
    ASSERT_EQ(replayed.size(), drawn.size());
    int wins = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(replayed[i].Line(), drawn[i].Line());
        EXPECT_EQ(replayed[i].poseHash, drawn[i].poseHash) << drawn[i].Line();
        EXPECT_NE(drawn[i].poseHash, 0u);
        EXPECT_EQ(replayed[i].code, drawn[i].code) << "a replay shares the same code again";
        wins += drawn[i].win;
    }
    EXPECT_GT(wins, 30) << "the set holds wins (every reference stroke) as well as fails";
}

} // namespace
