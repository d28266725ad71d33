#include "services/FacebookManager.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/object/Time.h"
#include "engine/data/Log.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/SocialSdk.h"

namespace Project {

namespace {
std::unique_ptr<FacebookManager>& Instance() {
    thread_local std::unique_ptr<FacebookManager> instance;
    return instance;
}
} // namespace

FacebookManager& FacebookManager::I() {
    if (!Instance()) Instance().reset(new FacebookManager());
    return *Instance();
}

void FacebookManager::ResetForTests() {
    if (Instance()) Instance()->loginCallback = nullptr;
}

void FacebookManager::Initialize() {
    if (engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::ActivateApp();
        return;
    }
    engine::SocialSdk::Init(
        [] {
            if (engine::SocialSdk::IsInitialized())
                engine::SocialSdk::ActivateApp();
            else
                engine::Log::Error("Failed to Initialize the Facebook SDK");
        },
        // The game stands still while the SDK's dialog covers it.
        [](bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); });
}

void FacebookManager::LoginWithPermission(std::function<void(bool)> callback) {
    loginCallback = std::move(callback);
    engine::SocialSdk::Login({"public_profile", "email"}, [](const engine::SocialLoginResult&) {
        if (engine::SocialSdk::IsLoggedIn()) {
            auto token = engine::SocialSdk::CurrentAccessToken();
            engine::Log::Message(token->userId);
            for (const auto& permission : token->permissions) engine::Log::Message(permission);
        } else {
            engine::Log::Message("User cancelled login");
        }
        // Read at the result: a later login may have replaced the callback meanwhile.
        if (auto& stored = I().loginCallback) stored(engine::SocialSdk::IsLoggedIn());
    });
}

void FacebookManager::Share() {
    std::string why;
    auto link = ShareLink(why);
    if (!link) {
        engine::Log::Error("FacebookManager: ", why, "; nothing shared");
        return;
    }
    Share(*link, nullptr);
}

void FacebookManager::Share(const std::string& link, std::function<void(const engine::ShareResult&)> onShared) {
    engine::SocialSdk::ShareLink(engine::ShareLinkContent{link, "", "", ""},
                                 [onShared = std::move(onShared)](const engine::ShareResult& result) {
                                     bool isCancelled = result.status == engine::ShareStatus::Cancelled;
                                     bool isFailed = result.status == engine::ShareStatus::Failed || !result.error.empty();
                                     if (isCancelled || isFailed)
                                         engine::Log::Error("ShareLink Error: ", result.error);
                                     else if (!result.postId.empty())
                                         engine::Log::Message(result.postId);
                                     else
                                         engine::Log::Message("ShareLink success!");
                                     if (onShared) onShared(result);
                                 });
}

std::optional<std::string> FacebookManager::ShareLink(std::string& why) {
    auto text = engine::Resources::ReadText(SOCIAL_SETTINGS, ".json");
    if (!text) {
        why = std::string("no settings at \"") + SOCIAL_SETTINGS + "\"";
        return std::nullopt;
    }
    auto settings = nlohmann::json::parse(*text, nullptr, false);
    if (settings.is_discarded() || !settings.is_object() || !settings.contains("shareLink") ||
        !settings["shareLink"].is_string() || settings["shareLink"].get<std::string>().empty()) {
        why = std::string("\"") + SOCIAL_SETTINGS + "\" has no \"shareLink\" text";
        return std::nullopt;
    }
    return settings["shareLink"].get<std::string>();
}

} // namespace Project
