#include "core/sound/SoundManager.h"

namespace Tessel::Core::Sound {

namespace {
std::vector<std::string> calls;
int nextChannel = 1;
} // namespace

int SoundManager::PlayLocalMusic(const std::string& audioKey, bool) {
    calls.push_back("music " + audioKey);
    return nextChannel++;
}

int SoundManager::PlayLocalSound(const std::string& audioKey) {
    calls.push_back("sound " + audioKey);
    return nextChannel++;
}

void SoundManager::StopAllMusic() { calls.push_back("stop music"); }

const std::vector<std::string>& SoundManager::Calls() { return calls; }

void SoundManager::ResetForTests() {
    calls.clear();
    nextChannel = 1;
}

} // namespace Tessel::Core::Sound
