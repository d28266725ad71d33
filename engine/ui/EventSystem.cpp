#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<EventSystem*> enabledSystems;
}

EventSystem* EventSystem::Current() { return enabledSystems.empty() ? nullptr : enabledSystems.front(); }

void EventSystem::OnEnable() { enabledSystems.push_back(this); }

void EventSystem::OnDisable() {
    enabledSystems.erase(std::remove(enabledSystems.begin(), enabledSystems.end(), this), enabledSystems.end());
}

} // namespace engine
