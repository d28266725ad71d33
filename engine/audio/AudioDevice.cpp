#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <vector>

#include "engine/audio/null/NullAudioDevice.h"

namespace engine {

namespace {
struct DeviceState {
    std::vector<std::shared_ptr<AudioDevice>> installed; // oldest first
    std::shared_ptr<AudioDevice> fallback;
};

DeviceState& State() {
    thread_local DeviceState state;
    return state;
}
} // namespace

std::shared_ptr<AudioDevice> AudioDevice::Current() {
    auto& state = State();
    if (!state.installed.empty()) return state.installed.back();
    if (!state.fallback) state.fallback = std::make_shared<NullAudioDevice>();
    return state.fallback;
}

void AudioDevice::Install(std::shared_ptr<AudioDevice> device) {
    if (device) State().installed.push_back(std::move(device));
}

void AudioDevice::Uninstall(const AudioDevice* device) {
    auto& list = State().installed;
    list.erase(std::remove_if(list.begin(), list.end(), [device](const auto& d) { return d.get() == device; }), list.end());
}

void AudioDevice::ResetFallbackForTests() { State().fallback.reset(); }

} // namespace engine
