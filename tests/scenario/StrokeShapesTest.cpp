// Stroke files for the bot: where the first point may lie, and the size limit at
// its exact edge.
#include <string>

#include <gtest/gtest.h>

#include "scenario/StrokeShapes.h"
#include "support/TempDir.h"

namespace {

using scenario::StrokeShapes;

TEST(StrokeShapesTest, TheFirstPointMustLieInsideTheArea) {
    struct Case {
        const char* json;
        bool accepted;
    };
    const Case cases[] =
        {
            {"[[0.01, 0.01], [0.5, 0.5]]", true},
            {"[[0.5, 0.5], [3, -2]]", true}, // later points may leave the area: they are pinned to it
            {"[[0, 0], [0.5, 0.5]]", false},
            {"[[0, 0.5], [0.5, 0.5]]", false},
            {"[[0.5, 1], [0.5, 0.5]]", false},
            {"[[1, 1], [0.5, 0.5]]", false},
            {"[[-0.5, 0.5], [0.5, 0.5]]", false},
            {"[[2, 2], [3, 3]]", false}, // wholly outside
        };
    for (const Case& c : cases) {
        std::string error;
        auto stroke = StrokeShapes::FromJson(c.json, error);
        EXPECT_EQ(stroke.has_value(), c.accepted) << c.json << ": " << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("not inside the drawing area"), std::string::npos) << error;
        }
    }
}

TEST(StrokeShapesTest, AFileOfExactlyTheLimitIsReadAndOneByteMoreIsNot) {
    testsupport::TempDir dir;
    const std::string stroke = "[[0.5, 0.5], [0.6, 0.6]]";
    const auto limit = static_cast<size_t>(StrokeShapes::MAX_FILE_BYTES);
    // Blanks before the array keep it valid JSON at any length.
    auto exact = dir.Write("exact.json", std::string(limit - stroke.size(), ' ') + stroke);
    auto over = dir.Write("over.json", std::string(limit - stroke.size() + 1, ' ') + stroke);
    std::string error;
    auto read = StrokeShapes::FromFile(exact, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->size(), 2u);
    EXPECT_FALSE(StrokeShapes::FromFile(over, error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

} // namespace
