#pragma once
// Local stand-in for the analytics SDK: events are recorded, nothing leaves the machine.
//
//   engine::AnalyticsSdk::Initialize();
//   engine::AnalyticsSdk::ProgressionEvent(engine::ProgressionStatus::Start, std::to_string(stage));
//   if (engine::AnalyticsSdk::GetPlatform() == engine::AnalyticsSdk::Platform::IOS)
//       engine::AnalyticsSdk::RequestTrackingAuthorization([](engine::TrackingAuthorizationStatus s) { ... });
//
// Initialize takes effect at once. The runtime calls AnalyticsSdk::Update() once
// per frame; a tracking authorisation request completes in the first Update after
// it. Events() lists the most recent events (up to MAX_RECENT_EVENTS) as their
// compact JSON lines, e.g.
//   {"sdk":"analytics","event":"progression","status":"start","level":"12"}
// and every line goes to the SDK event file when SetEventLogDirectory was given a
// folder. Only the recent ones stay in memory: a long session must not grow with
// every attempt.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

enum class TrackingAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

class AnalyticsSdk {
public:
    // Nested: only the SDKs care which store the game pretends to run on.
    enum class Platform { Desktop, IOS, Android };

    static void Initialize();
    static bool IsInitialized();
    /// Recorded even before Initialize (with a warning), so that a missing Initialize shows up.
    static void ProgressionEvent(ProgressionStatus status, const std::string& level);

    /// Asks the player for tracking permission; `onComplete` gets the answer in a later Update.
    static void RequestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> onComplete);
    /// The last answer; NotDetermined until a request has completed.
    static TrackingAuthorizationStatus GetTrackingAuthorizationStatus();
    static void Update();

    /// Events kept in memory for Events(); older ones are only in the event file.
    static constexpr std::size_t MAX_RECENT_EVENTS = 64;

    static void SetPlatform(Platform platform); // default Desktop
    static Platform GetPlatform();

    // For tests.
    /// The answer that requests complete with from now on (default Authorized).
    static void SetTrackingAuthorizationAnswer(TrackingAuthorizationStatus answer);
    /// The most recent events, oldest first.
    static std::vector<std::string> Events();
    /// Folder of the event file; empty (the default) keeps events in memory only.
    static void SetEventLogDirectory(const std::filesystem::path& directory);
    /// Back to the start: not initialised, Desktop, nothing pending or recorded, no event file.
    static void ResetForTests();
};

const char* ProgressionStatusName(ProgressionStatus status);                     // "start", "complete", "fail"
const char* TrackingAuthorizationStatusName(TrackingAuthorizationStatus status); // "not_determined", ...

} // namespace engine
