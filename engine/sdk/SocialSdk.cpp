#include "engine/sdk/SocialSdk.h"

#include <deque>
#include <exception>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/data/GuardedCall.h"
#include "engine/data/Log.h"
#include "engine/sdk/SdkEventLog.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

struct SocialState {
    bool isInitialized = false;
    bool nextInitSucceeds = true;
    std::optional<SocialLoginResult> nextLogin;
    std::optional<ShareResult> nextShare;
    int postCount = 0;
    std::function<void(bool)> onHide;
    std::optional<SocialAccessToken> accessToken;
    std::vector<std::string> calls;
    std::deque<std::function<void()>> pending;
    SdkEventLog eventLog;
};

SocialState& State() {
    thread_local SocialState state;
    return state;
}

Json Event(const char* name) { return Json{{"sdk", "social"}, {"event", name}}; }

void Record(const Json& event) { State().eventLog.Append(event.dump(-1, ' ', false, Json::error_handler_t::replace)); }

std::string Join(const std::vector<std::string>& parts) {
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : ",") + part;
    return joined;
}

const char* LoginStatusName(SocialLoginStatus status) {
    switch (status) {
    case SocialLoginStatus::Granted: return "granted";
    case SocialLoginStatus::Cancelled: return "cancelled";
    case SocialLoginStatus::Failed: return "failed";
    }
    return "?";
}

const char* ShareStatusName(ShareStatus status) {
    switch (status) {
    case ShareStatus::Posted: return "posted";
    case ShareStatus::Cancelled: return "cancelled";
    case ShareStatus::Failed: return "failed";
    }
    return "?";
}

// Runs a game callback; one that throws is reported and the frame goes on.
template <class F, class... Args> void RunCallback(const char* what, const F& callback, const Args&... args) {
    if (!callback) return;
    LoggedCall([&] { callback(args...); }, "SocialSdk: ", what, " callback");
}

// A dialog of the SDK opens over the game (false) or closes (true). Runs on a copy:
// the callback may replace itself.
void SetGameShown(bool isGameShown) {
    auto onHide = State().onHide;
    RunCallback("on-hide", onHide, isGameShown);
}

} // namespace

bool SocialSdk::IsInitialized() { return State().isInitialized; }

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHide) {
    State().onHide = std::move(onHide);
    Init(std::move(onInitComplete));
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    SocialState& state = State();
    state.calls.push_back("Init");
    Record(Event("init"));
    bool succeeds = state.isInitialized || state.nextInitSucceeds;
    if (!state.isInitialized) state.nextInitSucceeds = true;
    state.pending.push_back([succeeds, onInitComplete = std::move(onInitComplete)] {
        State().isInitialized = succeeds;
        Json event = Event("init_complete");
        event["success"] = succeeds;
        Record(event);
        RunCallback("init", onInitComplete);
    });
}

void SocialSdk::ActivateApp() {
    SocialState& state = State();
    state.calls.push_back("ActivateApp");
    Record(Event("activate_app"));
    if (!state.isInitialized) Log::Warning("SocialSdk: ActivateApp called before initialisation completed");
}

void SocialSdk::Login(const std::vector<std::string>& permissions, std::function<void(const SocialLoginResult&)> onComplete) {
    SocialState& state = State();
    state.calls.push_back("Login " + Join(permissions));
    Json event = Event("login");
    event["permissions"] = permissions;
    Record(event);

    SocialLoginResult result;
    if (!state.isInitialized) {
        result.status = SocialLoginStatus::Failed;
        result.error = "the SDK is not initialised";
    } else if (state.nextLogin) {
        result = *state.nextLogin;
        state.nextLogin.reset();
    } else {
        result.userId = "local-player";
        result.grantedPermissions = permissions;
    }
    bool opensDialog = state.isInitialized;
    if (opensDialog) SetGameShown(false);
    state.pending.push_back([opensDialog, result = std::move(result), onComplete = std::move(onComplete)] {
        Json done = Event("login_result");
        done["status"] = LoginStatusName(result.status);
        if (result.status == SocialLoginStatus::Granted) {
            done["user_id"] = result.userId;
            done["granted_permissions"] = result.grantedPermissions;
            State().accessToken = SocialAccessToken{result.userId, result.grantedPermissions};
        }
        if (!result.error.empty()) done["error"] = result.error;
        Record(done);
        if (opensDialog) SetGameShown(true);
        RunCallback("login", onComplete, result);
    });
}

bool SocialSdk::IsLoggedIn() { return State().accessToken.has_value(); }

std::optional<SocialAccessToken> SocialSdk::CurrentAccessToken() { return State().accessToken; }

void SocialSdk::ShareLink(const std::string& url, std::function<void(const ShareResult&)> onComplete) {
    ShareLink(ShareLinkContent{url, "", "", ""}, std::move(onComplete));
}

void SocialSdk::ShareLink(const ShareLinkContent& content, std::function<void(const ShareResult&)> onComplete) {
    SocialState& state = State();
    state.calls.push_back("ShareLink " + content.contentUrl);
    Json event = Event("share_link");
    event["url"] = content.contentUrl;
    if (!content.contentTitle.empty()) event["title"] = content.contentTitle;
    if (!content.contentDescription.empty()) event["description"] = content.contentDescription;
    if (!content.photoUrl.empty()) event["photo_url"] = content.photoUrl;
    Record(event);

    ShareResult result;
    if (!state.isInitialized) {
        result.status = ShareStatus::Failed;
        result.error = "the SDK is not initialised";
    } else if (state.nextShare) {
        result = *state.nextShare;
        state.nextShare.reset();
    } else {
        result.postId = "local-post-" + std::to_string(++state.postCount);
    }
    bool opensDialog = state.isInitialized;
    if (opensDialog) result.method = Sharing::ShareLink(content.contentUrl);
    if (opensDialog) SetGameShown(false);
    state.pending.push_back([opensDialog, result = std::move(result), onComplete = std::move(onComplete)] {
        Json done = Event("share_result");
        done["status"] = ShareStatusName(result.status);
        if (!result.postId.empty()) done["post_id"] = result.postId;
        if (!result.error.empty()) done["error"] = result.error;
        Record(done);
        if (opensDialog) SetGameShown(true);
        RunCallback("share", onComplete, result);
    });
}

void SocialSdk::Update() {
    // Runs every frame, nearly always with nothing due: an empty queue is left
    // alone (making a deque to swap with allocates).
    if (State().pending.empty()) return;
    // Take the current queue first: calls made by these callbacks complete next frame.
    std::deque<std::function<void()>> due;
    due.swap(State().pending);
    for (auto& complete : due) complete();
}

void SocialSdk::SetNextInitSucceeds(bool succeeds) { State().nextInitSucceeds = succeeds; }
void SocialSdk::SetNextLoginResult(const SocialLoginResult& result) { State().nextLogin = result; }
void SocialSdk::SetNextShareResult(const ShareResult& result) { State().nextShare = result; }
std::vector<std::string> SocialSdk::Calls() { return State().calls; }
void SocialSdk::SetEventLogDirectory(const std::filesystem::path& directory) { State().eventLog.SetDirectory(directory); }
void SocialSdk::ResetForTests() { State() = SocialState{}; }

} // namespace engine
