// Every hand-made stage can be won, and won with three stars: the strokes kept beside
// the tests for each stage do it. When a layout is redesigned, tools/make_courses.py's notes say
// how to write new reference strokes with the level checker.
#include <gtest/gtest.h>

#include "ReferenceStrokes.h"
#include "Scripts/GUI/UIWin.h"
#include "engine/resources/Resources.h"
#include "scenario/AttemptPool.h"
#include "scenario/StrokeShapes.h"

namespace {

TEST(ReferenceStrokes, EachHandMadeStagesStrokeWinsIt) {
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    constexpr int LAST_HAND_MADE_STAGE = 30;
    std::vector<scenario::AttemptJob> jobs;
    for (int stage = 1; stage <= LAST_HAND_MADE_STAGE; ++stage) {
        std::string error;
        auto stroke = ReferenceStroke(stage, error);
        ASSERT_TRUE(stroke) << "stage " << stage << ": " << error;
        jobs.push_back({stage, *stroke, ""});
    }
    auto results = scenario::AttemptPool::Run(jobs, scenario::AttemptPool::DefaultWorkers(), nullptr);
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].stage, jobs[i].stage);
        EXPECT_TRUE(results[i].win) << results[i].Line();
    }
}

// Three stars are within reach on every hand-made stage: the three-star stroke kept
// for each wins it with every coin the stage counts, and the win panel's rule gives
// that three stars.
TEST(ReferenceStrokes, EachHandMadeStagesThreeStarStrokeWinsWithEveryCoin) {
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    constexpr int LAST_HAND_MADE_STAGE = 30;
    std::vector<scenario::AttemptJob> jobs;
    for (int stage = 1; stage <= LAST_HAND_MADE_STAGE; ++stage) {
        std::string error;
        auto stroke = ThreeStarStroke(stage, error);
        ASSERT_TRUE(stroke) << "stage " << stage << ": " << error;
        jobs.push_back({stage, *stroke, ""});
    }
    auto results = scenario::AttemptPool::Run(jobs, scenario::AttemptPool::DefaultWorkers(), nullptr);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(results[i].Line());
        EXPECT_EQ(results[i].stage, jobs[i].stage);
        EXPECT_TRUE(results[i].win);
        EXPECT_GT(results[i].coinTotal, 0) << "every hand-made stage has coins before its goal";
        EXPECT_EQ(results[i].coins, results[i].coinTotal);
        EXPECT_EQ(UIWin::StarsFor(results[i].coins, results[i].coinTotal), 3);
    }
}

TEST(ReferenceStrokes, EveryScreenShapeGivesTheSameResultLines) {
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    constexpr int LAST_HAND_MADE_STAGE = 30;
    // 9:16 (the reference shape, smaller), 3:4, 9:20 and landscape, against the default 540x960.
    const std::vector<glm::ivec2> screens = {{540, 960}, {270, 480}, {360, 480}, {1080, 2400}, {1280, 400}};
    std::vector<scenario::AttemptJob> jobs;
    for (glm::ivec2 screen : screens)
        for (int stage = 1; stage <= LAST_HAND_MADE_STAGE; ++stage) {
            std::string error;
            auto stroke = ReferenceStroke(stage, error);
            ASSERT_TRUE(stroke) << "stage " << stage << ": " << error;
            jobs.push_back({stage, *stroke, "", screen});
        }
    auto results = scenario::AttemptPool::Run(jobs, scenario::AttemptPool::DefaultWorkers(), nullptr);
    for (size_t i = LAST_HAND_MADE_STAGE; i < results.size(); ++i) {
        const glm::ivec2 screen = jobs[i].screen;
        EXPECT_EQ(results[i].Line(), results[i % LAST_HAND_MADE_STAGE].Line()) << "at " << screen.x << "x" << screen.y;
    }
}

} // namespace
