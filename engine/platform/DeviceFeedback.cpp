#include "engine/platform/DeviceFeedback.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    std::unique_ptr<DeviceFeedback::Backend> backend;
    bool isScreenKeptOn = false;
    int vibrations = 0;
    int lastVibration = 0;
};
// Per thread, like the rest of the engine's state: the level checker runs a game on each worker.
State& S() {
    thread_local State state;
    return state;
}
constexpr int LONGEST_VIBRATION_MS = 1000;
} // namespace

void DeviceFeedback::KeepScreenOn(bool on) {
    if (S().isScreenKeptOn == on) return;
    S().isScreenKeptOn = on;
    if (S().backend) S().backend->KeepScreenOn(on);
}

bool DeviceFeedback::IsScreenKeptOn() { return S().isScreenKeptOn; }

void DeviceFeedback::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    milliseconds = std::min(milliseconds, LONGEST_VIBRATION_MS);
    ++S().vibrations;
    S().lastVibration = milliseconds;
    if (S().backend) S().backend->Vibrate(milliseconds);
}

int DeviceFeedback::VibrationCount() { return S().vibrations; }

void DeviceFeedback::Install(std::unique_ptr<Backend> backend) {
    S().backend = std::move(backend);
    // A backend installed mid-attempt starts from the state the game asked for.
    if (S().backend && S().isScreenKeptOn) S().backend->KeepScreenOn(true);
}

void DeviceFeedback::ResetForTests() { S() = State{}; }

} // namespace engine
