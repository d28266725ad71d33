#include "engine/sdk/AnalyticsSdk.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/CaseName.h"

#include "engine/data/Log.h"
#include "support/TempDir.h"
#include "engine/sdk/SdkEventLog.h"
#include "engine/sdk/SocialSdk.h"

namespace engine {
namespace {

TEST(AnalyticsSdkTest, RecordsProgressionEventsAsJsonLines) {
    ScopedLogCapture capture;
    AnalyticsSdk::ProgressionEvent(ProgressionStatus::Start, "1");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "before Initialize"), 1);

    AnalyticsSdk::Initialize();
    EXPECT_TRUE(AnalyticsSdk::IsInitialized());
    AnalyticsSdk::ProgressionEvent(ProgressionStatus::Start, "12");
    AnalyticsSdk::ProgressionEvent(ProgressionStatus::Complete, "12");
    AnalyticsSdk::ProgressionEvent(ProgressionStatus::Fail, "13 \"hard\"");
    EXPECT_EQ(AnalyticsSdk::Events(), (std::vector<std::string>{
                                          R"({"sdk":"analytics","event":"progression","status":"start","level":"1"})",
                                          R"({"sdk":"analytics","event":"initialize"})",
                                          R"({"sdk":"analytics","event":"progression","status":"start","level":"12"})",
                                          R"({"sdk":"analytics","event":"progression","status":"complete","level":"12"})",
                                          R"({"sdk":"analytics","event":"progression","status":"fail","level":"13 \"hard\""})",
                                      }));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "before Initialize"), 1);
}

class TrackingAuthorization : public ::testing::TestWithParam<TrackingAuthorizationStatus> {};

TEST_P(TrackingAuthorization, AnswersOnALaterUpdate) {
    AnalyticsSdk::SetPlatform(AnalyticsSdk::Platform::IOS);
    AnalyticsSdk::SetTrackingAuthorizationAnswer(GetParam());
    std::vector<TrackingAuthorizationStatus> answers;
    AnalyticsSdk::RequestTrackingAuthorization([&](TrackingAuthorizationStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(AnalyticsSdk::GetTrackingAuthorizationStatus(), TrackingAuthorizationStatus::NotDetermined);
    AnalyticsSdk::Update();
    AnalyticsSdk::Update();
    EXPECT_EQ(answers, std::vector<TrackingAuthorizationStatus>{GetParam()});
    EXPECT_EQ(AnalyticsSdk::GetTrackingAuthorizationStatus(), GetParam());
    EXPECT_EQ(AnalyticsSdk::Events().back(), std::string(R"({"sdk":"analytics","event":"tracking_authorization",)") +
                                                 R"("status":")" + TrackingAuthorizationStatusName(GetParam()) + R"("})");
}

INSTANTIATE_TEST_SUITE_P(Answers, TrackingAuthorization,
                         ::testing::Values(TrackingAuthorizationStatus::NotDetermined, TrackingAuthorizationStatus::Restricted,
                                           TrackingAuthorizationStatus::Denied, TrackingAuthorizationStatus::Authorized),
                         [](const auto& info) { return testsupport::CaseName(TrackingAuthorizationStatusName(info.param)); });

TEST(AnalyticsSdkTest, PlatformIsSettableAndResets) {
    EXPECT_EQ(AnalyticsSdk::GetPlatform(), AnalyticsSdk::Platform::Desktop);
    AnalyticsSdk::SetPlatform(AnalyticsSdk::Platform::Android);
    AnalyticsSdk::RequestTrackingAuthorization(nullptr);
    EXPECT_EQ(AnalyticsSdk::GetPlatform(), AnalyticsSdk::Platform::Android);
    EXPECT_EQ(AnalyticsSdk::Events().back(),
              R"({"sdk":"analytics","event":"tracking_authorization_request","platform":"android"})");
    AnalyticsSdk::ResetForTests();
    EXPECT_EQ(AnalyticsSdk::GetPlatform(), AnalyticsSdk::Platform::Desktop);
    EXPECT_TRUE(AnalyticsSdk::Events().empty());
    AnalyticsSdk::Update(); // the dropped request never completes
    EXPECT_EQ(AnalyticsSdk::GetTrackingAuthorizationStatus(), TrackingAuthorizationStatus::NotDetermined);
}

TEST(AnalyticsSdkTest, BothSdksShareOneEventFile) {
    ::testsupport::TempDir scratch;
    AnalyticsSdk::SetEventLogDirectory(scratch.Path());
    SocialSdk::SetEventLogDirectory(scratch.Path());
    AnalyticsSdk::Initialize();
    SocialSdk::ActivateApp();
    AnalyticsSdk::ProgressionEvent(ProgressionStatus::Start, "12");
    EXPECT_EQ(::testsupport::ReadFile(scratch / SdkEventLog::FILE_NAME),
              R"({"sdk":"analytics","event":"initialize"})"
              "\n"
              R"({"sdk":"social","event":"activate_app"})"
              "\n"
              R"({"sdk":"analytics","event":"progression","status":"start","level":"12"})"
              "\n");
}

// A long session: memory holds only the recent events, the file gets them all.
TEST(AnalyticsSdkTest, KeepsOnlyTheRecentEventsInMemory) {
    ::testsupport::TempDir scratch;
    AnalyticsSdk::SetEventLogDirectory(scratch.Path());
    AnalyticsSdk::Initialize();
    for (int level = 1; level <= 1000; ++level) AnalyticsSdk::ProgressionEvent(ProgressionStatus::Start, std::to_string(level));
    auto events = AnalyticsSdk::Events();
    ASSERT_EQ(events.size(), AnalyticsSdk::MAX_RECENT_EVENTS);
    EXPECT_EQ(events.front(), R"({"sdk":"analytics","event":"progression","status":"start","level":"937"})");
    EXPECT_EQ(events.back(), R"({"sdk":"analytics","event":"progression","status":"start","level":"1000"})");
    std::string file = ::testsupport::ReadFile(scratch / SdkEventLog::FILE_NAME);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1001);
}

// The event file is rotated before it passes its limit, keeping one old file, and
// no event falls between the two.
TEST(SdkEventLogTest, RotatesAtItsLimitKeepingOneOldFile) {
    ::testsupport::TempDir scratch;
    SdkEventLog log;
    log.SetDirectory(scratch.Path());
    const std::uintmax_t LIMIT = 1000;
    log.SetMaxBytesForTests(LIMIT);
    const int COUNT = 200;
    for (int i = 0; i < COUNT; ++i) log.Append(R"({"event":)" + std::to_string(i) + "}");
    auto current = scratch / SdkEventLog::FILE_NAME;
    auto old = scratch / (std::string(SdkEventLog::FILE_NAME) + SdkEventLog::OLD_FILE_SUFFIX);
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(current), LIMIT);
    EXPECT_LE(std::filesystem::file_size(old), LIMIT);
    EXPECT_GT(std::filesystem::file_size(old), LIMIT / 2);
    // Old then current: the last events, in order, without a gap.
    std::string both = ::testsupport::ReadFile(old) + ::testsupport::ReadFile(current);
    std::vector<int> numbers;
    for (size_t at = both.find(':'); at != std::string::npos; at = both.find(':', at + 1))
        numbers.push_back(std::stoi(both.substr(at + 1)));
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), COUNT - 1);
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
    int directoryEntries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.Path())) ++directoryEntries;
    EXPECT_EQ(directoryEntries, 2);
}

} // namespace

// At the edge of the limit: an event that brings the file to exactly the limit is
// appended; one that would bring it one byte over starts a new file first.
TEST(SdkEventLogTest, TheFileReachesItsLimitExactlyAndNeverOneByteMore) {
    const std::uintmax_t LIMIT = 100;
    auto line = [](char c, size_t length) { return std::string(length, c); }; // plus its newline in the file
    struct Case {
        const char* name;
        size_t second;          // length of the second line, after one of 49 (50 bytes with its newline)
        std::uintmax_t current; // the current file's size afterwards
        bool isRotated;
    };
    for (const Case& c : {Case{"exactly at the limit", 49, 100, false}, Case{"one byte over", 50, 51, true}}) {
        SCOPED_TRACE(c.name);
        ::testsupport::TempDir scratch;
        SdkEventLog log;
        log.SetDirectory(scratch.Path());
        log.SetMaxBytesForTests(LIMIT);
        log.Append(line('a', 49));
        log.Append(line('b', c.second));
        auto current = scratch / SdkEventLog::FILE_NAME;
        auto old = scratch / (std::string(SdkEventLog::FILE_NAME) + SdkEventLog::OLD_FILE_SUFFIX);
        EXPECT_EQ(std::filesystem::file_size(current), c.current);
        EXPECT_LE(std::filesystem::file_size(current), LIMIT);
        EXPECT_EQ(std::filesystem::exists(old), c.isRotated);
        if (c.isRotated) {
            EXPECT_EQ(::testsupport::ReadFile(old), line('a', 49) + "\n");
        }
    }
}

} // namespace engine
