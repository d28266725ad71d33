#include "engine/sdk/AnalyticsSdk.h"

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
    EXPECT_EQ(AnalyticsSdk::Events(),
              (std::vector<std::string>{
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
                                                 R"("status":")" + TrackingAuthorizationStatusName(GetParam()) +
                                                 R"("})");
}

INSTANTIATE_TEST_SUITE_P(Answers, TrackingAuthorization,
                         ::testing::Values(TrackingAuthorizationStatus::NotDetermined,
                                           TrackingAuthorizationStatus::Restricted, TrackingAuthorizationStatus::Denied,
                                           TrackingAuthorizationStatus::Authorized),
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
    AnalyticsSdk::Update();  // the dropped request never completes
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

} // namespace
} // namespace engine
