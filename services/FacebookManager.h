#pragma once
// FacebookManager: the social-network service that login and share controls call.
//
//   Project::FacebookManager::I().Initialize();        // init + app activation (or activation only)
//   Project::FacebookManager::I().LoginWithPermission([](bool isLoggedIn) { ... });
//   Project::FacebookManager::I().Share();              // shares the configured link
//
// While one of the SDK's dialogs covers the game, the time scale is 0; it goes back
// to 1 when the game is shown again. Outcomes are written to the log only (Share
// reports nothing to its caller). The link that Share posts is a setting: the
// "shareLink" member of the data asset Config/Social (assets/Resources/Config/Social.json).
#include <functional>
#include <optional>
#include <string>

#include "engine/sdk/SocialSdk.h"

namespace Project {

class FacebookManager {
public:
    /// Resource path of the data asset holding the share link.
    static constexpr const char* SOCIAL_SETTINGS = "Config/Social";

    /// The one manager, made on first access.
    static FacebookManager& I();

    /// Sends the app activation when the SDK is initialised; otherwise initialises it
    /// and activates once that succeeds ("Failed to Initialize the Facebook SDK" when not).
    void Initialize();
    /// Logs in with "public_profile" and "email"; `callback` (kept until replaced) gets
    /// the logged-in state when the login ends.
    void LoginWithPermission(std::function<void(bool)> callback);
    /// Shares the configured link with an empty title and description and no photo.
    void Share();
    /// Shares `link` the same way; `onShared` (may be empty) gets the result when it
    /// arrives: where the link went (share sheet, clipboard, log) and whether it failed.
    void Share(const std::string& link, std::function<void(const engine::ShareResult&)> onShared);

    /// The share link from the settings; none (and `why` says what is missing) when there is none.
    static std::optional<std::string> ShareLink(std::string& why);

    /// Forgets the stored callback (tests).
    static void ResetForTests();

    std::function<void(bool)> loginCallback;

private:
    FacebookManager() = default;
};

} // namespace Project
