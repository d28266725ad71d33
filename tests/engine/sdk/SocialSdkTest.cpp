#include "engine/sdk/SocialSdk.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/data/Log.h"
#include "support/TempDir.h"
#include "engine/sdk/SdkEventLog.h"

namespace engine {
namespace {

class SocialSdkTest : public ::testing::Test {
protected:
    void Initialize() {
        SocialSdk::Init(nullptr);
        SocialSdk::Update();
        ASSERT_TRUE(SocialSdk::IsInitialized());
    }
};

TEST_F(SocialSdkTest, InitCompletesOnTheNextUpdateOnly) {
    int completions = 0;
    SocialSdk::Init([&] {
        ++completions;
        EXPECT_TRUE(SocialSdk::IsInitialized());
    });
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    SocialSdk::Update();
    EXPECT_EQ(completions, 1);
    SocialSdk::Update();
    EXPECT_EQ(completions, 1);
}

TEST_F(SocialSdkTest, AFailedInitStillCallsBackAndAppliesOnce) {
    SocialSdk::SetNextInitSucceeds(false);
    bool called = false;
    SocialSdk::Init([&] { called = true; });
    SocialSdk::Update();
    EXPECT_TRUE(called);
    EXPECT_FALSE(SocialSdk::IsInitialized());

    SocialSdk::Init(nullptr);
    SocialSdk::Update();
    EXPECT_TRUE(SocialSdk::IsInitialized());
}

TEST_F(SocialSdkTest, LoginReportsTheChosenOutcomeLater) {
    Initialize();
    std::vector<SocialLoginResult> results;
    auto keep = [&](const SocialLoginResult& r) { results.push_back(r); };

    SocialSdk::Login({"public_profile", "email"}, keep);
    SocialSdk::SetNextLoginResult({SocialLoginStatus::Granted, "u-7", {"public_profile"}, ""});
    SocialSdk::Login({"public_profile", "email"}, keep);
    SocialSdk::SetNextLoginResult({SocialLoginStatus::Cancelled, "", {}, ""});
    SocialSdk::Login({"public_profile"}, keep);
    EXPECT_TRUE(results.empty());
    SocialSdk::Update();

    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].status, SocialLoginStatus::Granted);
    EXPECT_EQ(results[0].userId, "local-player");
    EXPECT_EQ(results[0].grantedPermissions, (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_EQ(results[1].userId, "u-7");
    EXPECT_EQ(results[1].grantedPermissions, (std::vector<std::string>{"public_profile"}));
    EXPECT_EQ(results[2].status, SocialLoginStatus::Cancelled);
}

TEST_F(SocialSdkTest, ShareReportsPostedCancelledOrFailed) {
    Initialize();
    std::vector<ShareResult> results;
    auto keep = [&](const ShareResult& r) { results.push_back(r); };
    SocialSdk::ShareLink("https://example.com/a", keep);
    SocialSdk::SetNextShareResult({ShareStatus::Cancelled, "", "", ShareMethod::Log});
    SocialSdk::ShareLink("https://example.com/b", keep);
    SocialSdk::SetNextShareResult({ShareStatus::Failed, "", "offline", ShareMethod::Log});
    SocialSdk::ShareLink("https://example.com/c", keep);
    SocialSdk::Update();

    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].status, ShareStatus::Posted);
    EXPECT_FALSE(results[0].postId.empty());
    EXPECT_EQ(results[1].status, ShareStatus::Cancelled);
    EXPECT_EQ(results[2].status, ShareStatus::Failed);
    EXPECT_EQ(results[2].error, "offline");
}

TEST_F(SocialSdkTest, LoginAndShareBeforeInitFail) {
    SocialLoginStatus login = SocialLoginStatus::Granted;
    ShareStatus share = ShareStatus::Posted;
    SocialSdk::Login({"email"}, [&](const SocialLoginResult& r) { login = r.status; });
    SocialSdk::ShareLink("u", [&](const ShareResult& r) { share = r.status; });
    SocialSdk::Update();
    EXPECT_EQ(login, SocialLoginStatus::Failed);
    EXPECT_EQ(share, ShareStatus::Failed);
}

TEST_F(SocialSdkTest, CallsFromACallbackCompleteOnTheFollowingUpdate) {
    ScopedLogCapture capture;
    bool loggedIn = false;
    SocialSdk::Init([&] {
        SocialSdk::ActivateApp();
        SocialSdk::Login({"public_profile"}, [&](const SocialLoginResult&) { loggedIn = true; });
        throw std::runtime_error("boom");
    });
    SocialSdk::ShareLink("https://example.com", nullptr);
    SocialSdk::Update();
    EXPECT_FALSE(loggedIn);
    EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1); // the throw did not stop the frame
    SocialSdk::Update();
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(SocialSdk::Calls(),
              (std::vector<std::string>{"Init", "ShareLink https://example.com", "ActivateApp", "Login public_profile"}));
}

TEST_F(SocialSdkTest, AppendsEveryEventToTheEventFile) {
    ::testsupport::TempDir scratch;
    SocialSdk::SetEventLogDirectory(scratch.Path());
    SocialSdk::Init(nullptr);
    SocialSdk::Update();
    SocialSdk::ActivateApp();
    SocialSdk::Login({"public_profile", "email"}, nullptr);
    SocialSdk::SetNextLoginResult({SocialLoginStatus::Cancelled, "", {}, ""});
    SocialSdk::Login({"email"}, nullptr);
    SocialSdk::Update();
    EXPECT_EQ(::testsupport::ReadFile(scratch / SdkEventLog::FILE_NAME),
              R"({"sdk":"social","event":"init"})"
              "\n"
              R"({"sdk":"social","event":"init_complete","success":true})"
              "\n"
              R"({"sdk":"social","event":"activate_app"})"
              "\n"
              R"({"sdk":"social","event":"login","permissions":["public_profile","email"]})"
              "\n"
              R"({"sdk":"social","event":"login","permissions":["email"]})"
              "\n"
              R"({"sdk":"social","event":"login_result","status":"granted","user_id":"local-player",)"
              R"("granted_permissions":["public_profile","email"]})"
              "\n"
              R"({"sdk":"social","event":"login_result","status":"cancelled"})"
              "\n");
}

TEST_F(SocialSdkTest, DialogsHideTheGameFromTheCallToTheResult) {
    std::vector<std::string> seen;
    SocialSdk::Init(nullptr, [&](bool isGameShown) { seen.push_back(isGameShown ? "shown" : "hidden"); });
    SocialSdk::Login({"email"}, [&](const SocialLoginResult&) { seen.push_back("login result"); });
    SocialSdk::Update();
    EXPECT_EQ(seen, std::vector<std::string>{"login result"}) << "no dialog opens before the SDK is initialised";
    seen.clear();

    SocialSdk::Login({"email"}, [&](const SocialLoginResult&) { seen.push_back("login result"); });
    EXPECT_EQ(seen, std::vector<std::string>{"hidden"});
    SocialSdk::Update();
    SocialSdk::SetNextShareResult({ShareStatus::Cancelled, "", "", ShareMethod::Log});
    SocialSdk::ShareLink("https://example.com", [&](const ShareResult&) { seen.push_back("share result"); });
    SocialSdk::Update();
    EXPECT_EQ(seen, (std::vector<std::string>{"hidden", "shown", "login result", "hidden", "shown", "share result"}));
}

TEST_F(SocialSdkTest, AGrantedLoginKeepsItsTokenAndOthersLeaveIt) {
    Initialize();
    EXPECT_FALSE(SocialSdk::IsLoggedIn());
    EXPECT_FALSE(SocialSdk::CurrentAccessToken());
    SocialSdk::SetNextLoginResult({SocialLoginStatus::Cancelled, "", {}, ""});
    SocialSdk::Login({"public_profile"}, nullptr);
    SocialSdk::Update();
    EXPECT_FALSE(SocialSdk::IsLoggedIn());

    SocialSdk::SetNextLoginResult({SocialLoginStatus::Granted, "u-9", {"email", "public_profile"}, ""});
    bool loggedInAtResult = false;
    SocialSdk::Login({"public_profile", "email"}, [&](const SocialLoginResult&) { loggedInAtResult = SocialSdk::IsLoggedIn(); });
    SocialSdk::Update();
    EXPECT_TRUE(loggedInAtResult) << "the token is there when the result arrives";
    ASSERT_TRUE(SocialSdk::CurrentAccessToken());
    EXPECT_EQ(SocialSdk::CurrentAccessToken()->userId, "u-9");
    EXPECT_EQ(SocialSdk::CurrentAccessToken()->permissions, (std::vector<std::string>{"email", "public_profile"}));

    SocialSdk::SetNextLoginResult({SocialLoginStatus::Failed, "", {}, "offline"});
    SocialSdk::Login({"public_profile"}, nullptr);
    SocialSdk::Update();
    EXPECT_EQ(SocialSdk::CurrentAccessToken()->userId, "u-9");
    SocialSdk::ResetForTests();
    EXPECT_FALSE(SocialSdk::IsLoggedIn());
}

TEST_F(SocialSdkTest, SharedContentIsRecordedWithTheFieldsThatAreSet) {
    ::testsupport::TempDir scratch;
    Initialize();
    SocialSdk::SetEventLogDirectory(scratch.Path());
    SocialSdk::ShareLink(ShareLinkContent{"https://example.com/a", "", "", ""}, nullptr);
    SocialSdk::ShareLink(ShareLinkContent{"https://example.com/b", "Title", "", "https://example.com/p.png"}, nullptr);
    EXPECT_EQ(SocialSdk::Calls().back(), "ShareLink https://example.com/b");
    EXPECT_EQ(::testsupport::ReadFile(scratch / SdkEventLog::FILE_NAME),
              R"({"sdk":"social","event":"share_link","url":"https://example.com/a"})"
              "\n"
              R"({"sdk":"social","event":"share_link","url":"https://example.com/b","title":"Title",)"
              R"("photo_url":"https://example.com/p.png"})"
              "\n");
}

TEST_F(SocialSdkTest, AnUnwritableEventFileIsReportedOnce) {
    ::testsupport::TempDir scratch;
    ::testsupport::WriteFile(scratch / "file", "x");
    ScopedLogCapture capture;
    SocialSdk::SetEventLogDirectory(scratch / "file" / "events");
    SocialSdk::ActivateApp();
    SocialSdk::ActivateApp();
    EXPECT_EQ(capture.Count(LogLevel::Error, "sdk-events.jsonl"), 1);
    EXPECT_EQ(SocialSdk::Calls().size(), 2u);
}

} // namespace
} // namespace engine
