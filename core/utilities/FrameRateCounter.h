#pragma once
// FrameRateCounter: measures frames per second of game time over windows of at
// least m_refreshTime seconds.
//
//   float fps = counter->GetFrameRate();   // call once per frame; 0 before the first window closes
#include "engine/object/Behaviour.h"

namespace Tessel::Core {

class FrameRateCounter : public engine::Behaviour {
public:
    /// Counts this frame; returns the rate of the last closed window.
    float GetFrameRate();

    float m_refreshTime = 0.5f; ///< seconds of game time per window

    void Reflect(engine::FieldVisitor& visitor) override;

private:
    int m_frameCounter = 0;
    float m_timeCounter = 0.0f;
    float m_lastFramerate = 0.0f;
};

} // namespace Tessel::Core
