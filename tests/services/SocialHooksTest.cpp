// FacebookManager and GAListener on the local SDK layers, whose outcomes the tests choose.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/CaseName.h"

#include "engine/loop/Application.h"
#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "support/TempDir.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "services/FacebookManager.h"
#include "services/GAListener.h"

using engine::LogLevel;
using engine::SocialSdk;
using Project::FacebookManager;

namespace {

class FacebookManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
        engine::Time::Reset();
    }
    void TearDown() override { engine::Time::Reset(); }
    static void InitializeSdk() {
        FacebookManager::I().Initialize();
        SocialSdk::Update();
        ASSERT_TRUE(SocialSdk::IsInitialized());
    }
    /// The log lines of one level, in order.
    static std::vector<std::string> Lines(const engine::ScopedLogCapture& capture, LogLevel level) {
        std::vector<std::string> lines;
        for (auto& line : const_cast<engine::ScopedLogCapture&>(capture).Sink().Lines())
            if (line.level == level) lines.push_back(line.text);
        return lines;
    }
};

TEST_F(FacebookManagerTest, InitializesOnceThenOnlyActivates) {
    EXPECT_EQ(&FacebookManager::I(), &FacebookManager::I());
    FacebookManager::I().Initialize();
    EXPECT_EQ(SocialSdk::Calls(), std::vector<std::string>{"Init"});
    SocialSdk::Update();
    EXPECT_EQ(SocialSdk::Calls(), (std::vector<std::string>{"Init", "ActivateApp"}));
    FacebookManager::I().Initialize();
    SocialSdk::Update();
    EXPECT_EQ(SocialSdk::Calls(), (std::vector<std::string>{"Init", "ActivateApp", "ActivateApp"}));
}

TEST_F(FacebookManagerTest, AFailedInitialisationIsLoggedAndNotActivated) {
    engine::ScopedLogCapture capture;
    SocialSdk::SetNextInitSucceeds(false);
    FacebookManager::I().Initialize();
    SocialSdk::Update();
    EXPECT_EQ(SocialSdk::Calls(), std::vector<std::string>{"Init"});
    EXPECT_EQ(capture.Count(LogLevel::Error, "Failed to Initialize the Facebook SDK"), 1);
}

TEST_F(FacebookManagerTest, TheGameStandsStillWhileTheSdkCoversIt) {
    InitializeSdk();
    engine::Time::SetTimeScale(0.25f);
    FacebookManager::I().LoginWithPermission(nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    SocialSdk::Update();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "1 when shown again, whatever it was before";
}

TEST_F(FacebookManagerTest, ALoginLogsTheUserThenEachPermissionAndReportsTheState) {
    InitializeSdk();
    SocialSdk::SetNextLoginResult({engine::SocialLoginStatus::Granted, "u-42", {"public_profile", "email"}, ""});
    std::vector<bool> results;
    engine::ScopedLogCapture capture;
    FacebookManager::I().LoginWithPermission([&](bool isLoggedIn) { results.push_back(isLoggedIn); });
    EXPECT_EQ(SocialSdk::Calls().back(), "Login public_profile,email");
    SocialSdk::Update();
    EXPECT_EQ(Lines(capture, LogLevel::Message), (std::vector<std::string>{"u-42", "public_profile", "email"}));
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(FacebookManagerTest, ACancelledLoginIsLoggedAndReportedFalse) {
    InitializeSdk();
    SocialSdk::SetNextLoginResult({engine::SocialLoginStatus::Cancelled, "", {}, ""});
    std::vector<bool> results;
    engine::ScopedLogCapture capture;
    FacebookManager::I().LoginWithPermission([&](bool isLoggedIn) { results.push_back(isLoggedIn); });
    SocialSdk::Update();
    EXPECT_EQ(Lines(capture, LogLevel::Message), std::vector<std::string>{"User cancelled login"});
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(FacebookManagerTest, ALaterLoginReplacesTheStoredCallback) {
    InitializeSdk();
    int first = 0, second = 0;
    FacebookManager::I().LoginWithPermission([&](bool) { ++first; });
    FacebookManager::I().LoginWithPermission([&](bool) { ++second; });
    SocialSdk::Update();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2) << "both results reach the callback stored last";
}

TEST_F(FacebookManagerTest, ShareResultsAreLoggedByKind) {
    InitializeSdk();
    struct Case {
        engine::ShareResult result;
        LogLevel level;
        std::string line;
    } cases[] = {
        {{engine::ShareStatus::Posted, "post-7", ""}, LogLevel::Message, "post-7"},
        {{engine::ShareStatus::Posted, "", ""}, LogLevel::Message, "ShareLink success!"},
        {{engine::ShareStatus::Cancelled, "", ""}, LogLevel::Error, "ShareLink Error: "},
        {{engine::ShareStatus::Failed, "", "offline"}, LogLevel::Error, "ShareLink Error: offline"},
    };
    for (const auto& c : cases) {
        engine::ScopedLogCapture capture;
        SocialSdk::SetNextShareResult(c.result);
        FacebookManager::I().Share();
        SocialSdk::Update();
        EXPECT_EQ(Lines(capture, c.level), std::vector<std::string>{c.line});
        EXPECT_EQ(capture.Sink().Lines().size(), 1u) << c.line;
    }
    EXPECT_EQ(SocialSdk::Calls().back(), "ShareLink https://example.com/tumbleline") << "the link comes from Config/Social";
}

TEST_F(FacebookManagerTest, WithoutTheShareSettingNothingIsShared) {
    ::testsupport::TempDir scratch;
    engine::Resources::SetRoot(scratch.Path());
    engine::Resources::ClearCache();
    InitializeSdk();
    engine::ScopedLogCapture capture;
    FacebookManager::I().Share();
    EXPECT_EQ(capture.Count(LogLevel::Error, "Config/Social"), 1);
    std::filesystem::create_directories(scratch / "Config");
    ::testsupport::WriteFile(scratch / "Config/Social.json", R"({"shareLink": 7})");
    FacebookManager::I().Share();
    EXPECT_EQ(capture.Count(LogLevel::Error, "has no \"shareLink\" text"), 1);
    EXPECT_EQ(SocialSdk::Calls().back(), "ActivateApp");
}

class GAListenerTest : public ::testing::Test {
protected:
    void SetUp() override { app = std::make_unique<engine::Application>(engine::Application::Settings{}); }
    void StartScene() {
        app->LoadStartScene([](engine::Scene& scene) { scene.CreateGameObject("GAListener").AddComponent<GAListener>(); });
    }
    std::unique_ptr<engine::Application> app;
};

TEST_F(GAListenerTest, InitialisesAtTheStartOfTheSceneOffIOS) {
    engine::AnalyticsSdk::SetPlatform(engine::AnalyticsSdk::Platform::Android);
    StartScene();
    EXPECT_FALSE(engine::AnalyticsSdk::IsInitialized()) << "before the first frame";
    app->RunFrames(1);
    EXPECT_TRUE(engine::AnalyticsSdk::IsInitialized());
    EXPECT_EQ(engine::AnalyticsSdk::Events(), std::vector<std::string>{R"({"sdk":"analytics","event":"initialize"})"});
}

class GAListenerConsent : public GAListenerTest, public ::testing::WithParamInterface<engine::TrackingAuthorizationStatus> {};

TEST_P(GAListenerConsent, OnIOSInitialisesOnlyOnceTheAnswerArrives) {
    engine::AnalyticsSdk::SetPlatform(engine::AnalyticsSdk::Platform::IOS);
    engine::AnalyticsSdk::SetTrackingAuthorizationAnswer(GetParam());
    StartScene();
    app->RunFrames(1);
    EXPECT_FALSE(engine::AnalyticsSdk::IsInitialized()) << "asked, not answered yet";
    app->RunFrames(1);
    EXPECT_TRUE(engine::AnalyticsSdk::IsInitialized());
    auto events = engine::AnalyticsSdk::Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], R"({"sdk":"analytics","event":"tracking_authorization_request","platform":"ios"})");
    EXPECT_EQ(events[2], R"({"sdk":"analytics","event":"initialize"})");
}

INSTANTIATE_TEST_SUITE_P(
    EveryAnswer, GAListenerConsent,
    ::testing::Values(engine::TrackingAuthorizationStatus::NotDetermined, engine::TrackingAuthorizationStatus::Restricted,
                      engine::TrackingAuthorizationStatus::Denied, engine::TrackingAuthorizationStatus::Authorized),
    [](const auto& info) { return testsupport::CaseName(engine::TrackingAuthorizationStatusName(info.param)); });

} // namespace
