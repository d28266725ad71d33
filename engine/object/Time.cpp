#include "engine/object/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
thread_local Time::State state;
}

Time::State& Time::Mutable() { return state; }
void Time::Reset() { state = State{}; }

double Time::GameTime() { return state.inFixedStep ? state.fixedTime : state.gameTime; }
float Time::DeltaTime() { return static_cast<float>(state.inFixedStep ? state.fixedDeltaTime : state.deltaTime); }
float Time::UnscaledDeltaTime() { return static_cast<float>(state.unscaledDeltaTime); }
double Time::UnscaledTime() { return state.unscaledTime; }
double Time::RealtimeSinceStartup() { return state.realtime; }
float Time::TimeScale() { return static_cast<float>(state.timeScale); }
void Time::SetTimeScale(float scale) { state.timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f; }
float Time::FixedDeltaTime() { return static_cast<float>(state.fixedDeltaTime); }
int Time::FrameCount() { return state.frameCount; }

} // namespace engine
