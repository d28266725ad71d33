// Screenshot timing against an origin, and the PNG writer's results: files
// written off the frame path, one error line for a path that cannot be written.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data/Log.h"
#include "engine/render/ScreenshotSchedule.h"
#include "engine/render/ScreenshotWriter.h"
#include "engine/render/Texture2D.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(ScreenshotScheduleTest, ShotsAreTakenOnceAtTheirSecondsAfterTheOrigin) {
    ScreenshotSchedule schedule;
    schedule.Add("a.png", 0.5);
    schedule.Add("b.png", 3.0);
    int origin = 0;
    schedule.SetOriginSource([&] { return origin; });
    EXPECT_TRUE(schedule.Due(10.0).empty()) << "no origin yet";
    origin = 42; // the attempt's view appears at game time 10.2
    EXPECT_TRUE(schedule.Due(10.2).empty());
    EXPECT_TRUE(schedule.Due(10.69).empty());
    EXPECT_EQ(schedule.Due(10.7), std::vector<std::string>{"a.png"});
    EXPECT_TRUE(schedule.Due(10.8).empty()) << "taken once";
    origin = 43; // a new view: a new origin, but shots are not repeated
    EXPECT_TRUE(schedule.Due(12.0).empty());
    EXPECT_EQ(schedule.Due(15.0), std::vector<std::string>{"b.png"});
    EXPECT_TRUE(schedule.AllTaken());

    ScreenshotSchedule plain;
    plain.Add("c.png", 0);
    EXPECT_EQ(plain.Due(1.0), std::vector<std::string>{"c.png"}) << "without a source the first frame is the origin";
}

// Both ways of writing: on the worker thread, and in place as where no thread starts (the browser build).
class ScreenshotWriterTest : public ::testing::TestWithParam<ScreenshotWriter::Mode> {};

TEST_P(ScreenshotWriterTest, WritesFilesAndReportsOneLinePerFailure) {
    if (EncodePngRgba(std::vector<std::uint8_t>(4, 255).data(), 1, 1).empty()) GTEST_SKIP() << "no PNG encoder in this build";
    ::testsupport::TempDir dir;
    ScopedLogCapture capture;
    std::vector<std::uint8_t> rgba(4 * 3 * 2, 200);
    auto good = (dir.Path() / "shot.png").string();
    auto bad = (dir.Path() / "missing-folder" / "shot.png").string();
    {
        ScreenshotWriter writer(GetParam());
        writer.Submit(good, 3, 2, rgba);
        if (GetParam() == ScreenshotWriter::Mode::InPlace) {
            EXPECT_TRUE(writer.IsSynchronous());
            EXPECT_TRUE(std::filesystem::exists(good)) << "written before Submit returns";
        }
        writer.Submit(bad, 3, 2, rgba);
        EXPECT_EQ(writer.Flush(), 1);
        EXPECT_EQ(writer.Pending(), 0);
    }
    EXPECT_EQ(capture.Count(LogLevel::Error, "cannot write the screenshot \"" + bad + "\""), 1);
    std::string why;
    auto image = Texture2D::LoadFile(good, why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->Width(), 3);
    EXPECT_EQ(image->Height(), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenshotWriterTest,
                         ::testing::Values(ScreenshotWriter::Mode::Worker, ScreenshotWriter::Mode::InPlace),
                         [](const auto& info) { return info.param == ScreenshotWriter::Mode::Worker ? "Worker" : "InPlace"; });

} // namespace
