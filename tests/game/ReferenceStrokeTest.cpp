// Every hand-made stage can be won: the stroke kept beside the tests for each
// stage wins it. When a layout is redesigned, tools/make_courses.py's notes say
// how to write new reference strokes with the level checker.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "scenario/AttemptPool.h"
#include "scenario/StrokeShapes.h"

namespace {

const std::filesystem::path STROKES = std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "reference-strokes";

TEST(ReferenceStrokes, EachHandMadeStagesStrokeWinsIt) {
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    constexpr int LAST_HAND_MADE_STAGE = 30;
    std::vector<scenario::AttemptJob> jobs;
    for (int stage = 1; stage <= LAST_HAND_MADE_STAGE; ++stage) {
        std::string error;
        auto stroke = scenario::StrokeShapes::FromFile(STROKES / ("stage" + std::to_string(stage) + ".json"), error);
        ASSERT_TRUE(stroke) << "stage " << stage << ": " << error;
        jobs.push_back({stage, *stroke});
    }
    auto results = scenario::AttemptPool::Run(jobs, scenario::AttemptPool::DefaultWorkers(), nullptr);
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].stage, jobs[i].stage);
        EXPECT_TRUE(results[i].win) << results[i].Line();
    }
}

} // namespace
