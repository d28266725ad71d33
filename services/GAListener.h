#pragma once
// GAListener: initialises the analytics SDK when the start scene starts. On iOS it
// first asks the player for tracking consent and initialises once an answer
// arrives, whatever the answer.
//
//   {"name": "GAListener", "components": [{"type": "GAListener"}]}   // in the start scene
//
// The four consent callbacks are public so that the SDK's answer can be routed to
// them; each initialises the SDK.
#include "engine/object/Behaviour.h"
#include "engine/sdk/AnalyticsSdk.h"

class GAListener : public engine::Behaviour {
public:
    void OnTrackingNotDetermined();
    void OnTrackingRestricted();
    void OnTrackingDenied();
    void OnTrackingAuthorized();

    /// Routes an answer to its callback.
    void OnTrackingAnswer(engine::TrackingAuthorizationStatus status);

protected:
    void Start() override;
};
