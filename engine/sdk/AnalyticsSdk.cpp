#include "engine/sdk/AnalyticsSdk.h"

#include <deque>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/data/GuardedCall.h"
#include "engine/data/Log.h"
#include "engine/sdk/SdkEventLog.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

struct AnalyticsState {
    bool isInitialized = false;
    AnalyticsSdk::Platform platform = AnalyticsSdk::Platform::Desktop;
    TrackingAuthorizationStatus answer = TrackingAuthorizationStatus::Authorized;
    TrackingAuthorizationStatus status = TrackingAuthorizationStatus::NotDetermined;
    std::deque<std::function<void()>> pending;
    std::deque<std::string> recentEvents; // at most MAX_RECENT_EVENTS
    SdkEventLog eventLog;
};

AnalyticsState& State() {
    thread_local AnalyticsState state;
    return state;
}

Json Event(const char* name) { return Json{{"sdk", "analytics"}, {"event", name}}; }

void Record(const Json& event) {
    std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace);
    auto& recent = State().recentEvents;
    if (recent.size() >= AnalyticsSdk::MAX_RECENT_EVENTS) recent.pop_front();
    recent.push_back(line);
    State().eventLog.Append(line);
}

const char* PlatformName(AnalyticsSdk::Platform platform) {
    switch (platform) {
    case AnalyticsSdk::Platform::Desktop: return "desktop";
    case AnalyticsSdk::Platform::IOS: return "ios";
    case AnalyticsSdk::Platform::Android: return "android";
    }
    return "?";
}

} // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
    }
    return "?";
}

const char* TrackingAuthorizationStatusName(TrackingAuthorizationStatus status) {
    switch (status) {
    case TrackingAuthorizationStatus::NotDetermined: return "not_determined";
    case TrackingAuthorizationStatus::Restricted: return "restricted";
    case TrackingAuthorizationStatus::Denied: return "denied";
    case TrackingAuthorizationStatus::Authorized: return "authorized";
    }
    return "?";
}

void AnalyticsSdk::Initialize() {
    State().isInitialized = true;
    Record(Event("initialize"));
}

bool AnalyticsSdk::IsInitialized() { return State().isInitialized; }

void AnalyticsSdk::ProgressionEvent(ProgressionStatus status, const std::string& level) {
    if (!State().isInitialized) Log::Warning("AnalyticsSdk: progression event before Initialize");
    Json event = Event("progression");
    event["status"] = ProgressionStatusName(status);
    event["level"] = level;
    Record(event);
}

void AnalyticsSdk::RequestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> onComplete) {
    AnalyticsState& state = State();
    Json event = Event("tracking_authorization_request");
    event["platform"] = PlatformName(state.platform);
    Record(event);
    TrackingAuthorizationStatus answer = state.answer;
    state.pending.push_back([answer, onComplete = std::move(onComplete)] {
        State().status = answer;
        Json done = Event("tracking_authorization");
        done["status"] = TrackingAuthorizationStatusName(answer);
        Record(done);
        if (!onComplete) return;
        LoggedCall([&] { onComplete(answer); }, "AnalyticsSdk: tracking authorisation callback");
    });
}

TrackingAuthorizationStatus AnalyticsSdk::GetTrackingAuthorizationStatus() { return State().status; }

void AnalyticsSdk::Update() {
    // Runs every frame, nearly always with nothing due: an empty queue is left
    // alone (making a deque to swap with allocates).
    if (State().pending.empty()) return;
    // Requests made by these callbacks complete next frame.
    std::deque<std::function<void()>> due;
    due.swap(State().pending);
    for (auto& complete : due) complete();
}

void AnalyticsSdk::SetPlatform(Platform platform) { State().platform = platform; }
AnalyticsSdk::Platform AnalyticsSdk::GetPlatform() { return State().platform; }
void AnalyticsSdk::SetTrackingAuthorizationAnswer(TrackingAuthorizationStatus answer) { State().answer = answer; }
std::vector<std::string> AnalyticsSdk::Events() {
    return std::vector<std::string>(State().recentEvents.begin(), State().recentEvents.end());
}
void AnalyticsSdk::SetEventLogDirectory(const std::filesystem::path& directory) { State().eventLog.SetDirectory(directory); }
void AnalyticsSdk::ResetForTests() { State() = AnalyticsState{}; }

} // namespace engine
