#pragma once
// Local stand-in for the social-network SDK: same call shapes, nothing leaves the machine.
//
//   engine::SocialSdk::Init([] {
//       if (engine::SocialSdk::IsInitialized()) engine::SocialSdk::ActivateApp();
//   });
//   engine::SocialSdk::Login({"public_profile", "email"}, [](const engine::SocialLoginResult& r) { ... });
//   if (engine::SocialSdk::IsLoggedIn()) use(engine::SocialSdk::CurrentAccessToken()->userId);
//   engine::SocialSdk::ShareLink(url, [](const engine::ShareResult& r) { ... });
//   engine::SocialSdk::ShareLink({url, "", "", ""}, [](const engine::ShareResult& r) { ... });  // full content
//
// The runtime calls SocialSdk::Update() once per frame. Init, Login and ShareLink
// complete (run their callback) in the first Update after the call, never inside it.
// Login and ShareLink before a successful Init complete with status Failed.
// Once initialised, ShareLink hands the link to the platform inside the call
// (engine::Sharing: the share sheet, else the clipboard) and its result says which.
// Init may also take an on-hide callback: the SDK's own dialogs cover the game, so
// from a Login or ShareLink call until its completion the game is hidden (once the SDK
// is initialised; before, no dialog opens). The callback gets false inside the call
// (the dialog opens) and true in the completing Update, just before the result callback. A granted login keeps its access token (user id
// and granted permissions) until ResetForTests; a cancelled or failed one leaves the
// token as it was.
// Tests choose outcomes with the SetNext... functions (each applies to the next call
// only) and read Calls(): "Init", "ActivateApp", "Login public_profile,email",
// "ShareLink <url>". Every call and completion is also appended as a JSON line to
// the SDK event file when SetEventLogDirectory was given a folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Sharing.h"

namespace engine {

enum class SocialLoginStatus { Granted, Cancelled, Failed };

struct SocialLoginResult {
    SocialLoginStatus status = SocialLoginStatus::Granted;
    std::string userId;                          // set when granted
    std::vector<std::string> grantedPermissions; // set when granted
    std::string error;                           // set when failed
};

/// The user and permissions of a granted login.
struct SocialAccessToken {
    std::string userId;
    std::vector<std::string> permissions;
};

/// What a shared link shows. Empty strings are left out of the post.
struct ShareLinkContent {
    std::string contentUrl;
    std::string contentTitle;
    std::string contentDescription;
    std::string photoUrl;
};

enum class ShareStatus { Posted, Cancelled, Failed };

struct ShareResult {
    ShareStatus status = ShareStatus::Posted;
    std::string postId; // set when posted
    std::string error;  // set when failed
    /// Where the link went: the platform's share sheet, its clipboard, or only the log.
    ShareMethod method = ShareMethod::Log;
};

class SocialSdk {
public:
    static bool IsInitialized();
    /// Starts initialisation; `onInitComplete` runs in a later Update, also when it
    /// failed (IsInitialized() then stays false). Initialising again succeeds.
    static void Init(std::function<void()> onInitComplete);
    /// The same, with a callback told whether the game is shown (true) or covered by one
    /// of the SDK's dialogs (false). It replaces any earlier one.
    static void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHide);
    /// Reports an app start or return to the foreground.
    static void ActivateApp();
    static void Login(const std::vector<std::string>& permissions, std::function<void(const SocialLoginResult&)> onComplete);
    /// True after a granted login.
    static bool IsLoggedIn();
    /// The token of the last granted login; nullopt before one.
    static std::optional<SocialAccessToken> CurrentAccessToken();
    static void ShareLink(const std::string& url, std::function<void(const ShareResult&)> onComplete);
    static void ShareLink(const ShareLinkContent& content, std::function<void(const ShareResult&)> onComplete);
    /// Completes the calls made before this Update (not those made by its callbacks).
    static void Update();

    // For tests. Defaults: Init succeeds; Login is granted as user "local-player"
    // with the permissions asked for; a share is posted.
    static void SetNextInitSucceeds(bool succeeds);
    static void SetNextLoginResult(const SocialLoginResult& result);
    static void SetNextShareResult(const ShareResult& result);
    static std::vector<std::string> Calls();
    /// Folder of the event file; empty (the default) keeps events in memory only.
    static void SetEventLogDirectory(const std::filesystem::path& directory);
    /// Back to the start: not initialised, not logged in, no on-hide callback, nothing
    /// pending or recorded, no event file.
    static void ResetForTests();
};

} // namespace engine
