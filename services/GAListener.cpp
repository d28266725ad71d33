#include "services/GAListener.h"

#include "engine/object/Ref.h"

void GAListener::Start() {
    if (engine::AnalyticsSdk::GetPlatform() == engine::AnalyticsSdk::Platform::IOS) {
        engine::Ref<GAListener> self(this);
        engine::AnalyticsSdk::RequestTrackingAuthorization([self](engine::TrackingAuthorizationStatus status) {
            // The answer may come after the scene object is gone; the SDK still needs initialising.
            if (GAListener* listener = self.Get())
                listener->OnTrackingAnswer(status);
            else
                engine::AnalyticsSdk::Initialize();
        });
        return;
    }
    engine::AnalyticsSdk::Initialize();
}

void GAListener::OnTrackingAnswer(engine::TrackingAuthorizationStatus status) {
    switch (status) {
    case engine::TrackingAuthorizationStatus::NotDetermined: OnTrackingNotDetermined(); break;
    case engine::TrackingAuthorizationStatus::Restricted: OnTrackingRestricted(); break;
    case engine::TrackingAuthorizationStatus::Denied: OnTrackingDenied(); break;
    case engine::TrackingAuthorizationStatus::Authorized: OnTrackingAuthorized(); break;
    }
}

void GAListener::OnTrackingNotDetermined() { engine::AnalyticsSdk::Initialize(); }
void GAListener::OnTrackingRestricted() { engine::AnalyticsSdk::Initialize(); }
void GAListener::OnTrackingDenied() { engine::AnalyticsSdk::Initialize(); }
void GAListener::OnTrackingAuthorized() { engine::AnalyticsSdk::Initialize(); }
