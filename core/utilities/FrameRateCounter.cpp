#include "core/utilities/FrameRateCounter.h"

#include "engine/object/Time.h"
#include "engine/object/FieldVisitor.h"

namespace Tessel::Core {

float FrameRateCounter::GetFrameRate() {
    if (m_timeCounter < m_refreshTime) {
        m_timeCounter += engine::Time::DeltaTime();
        ++m_frameCounter;
        return m_lastFramerate;
    }
    m_lastFramerate = static_cast<float>(m_frameCounter) / m_timeCounter;
    m_frameCounter = 0;
    m_timeCounter = 0.0f;
    return m_lastFramerate;
}

void FrameRateCounter::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("m_refreshTime", m_refreshTime);
}

} // namespace Tessel::Core
