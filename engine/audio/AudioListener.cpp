#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<AudioListener*>& EnabledListeners() {
    thread_local std::vector<AudioListener*> list;
    return list;
}

void Forget(AudioListener* listener) {
    auto& list = EnabledListeners();
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}
} // namespace

AudioListener::~AudioListener() { Forget(this); }

AudioListener* AudioListener::Active() { return EnabledListeners().empty() ? nullptr : EnabledListeners().back(); }

void AudioListener::OnEnable() {
    Forget(this);
    EnabledListeners().push_back(this);
}

void AudioListener::OnDisable() { Forget(this); }

} // namespace engine
