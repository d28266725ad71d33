#include "panels/GUIManager.h"

#include <memory>

namespace Velkin::GUI {

namespace {
std::unique_ptr<GUIManager> current;
}

GUIManager& GUIManager::instance() {
    if (!current) current = std::make_unique<GUIManager>();
    return *current;
}

void GUIManager::ShowGUI(int index, const GUIParameters&) {
    calls.push_back("show " + std::to_string(index));
    if (index >= 0 && index < static_cast<int>(shown.size())) shown[static_cast<size_t>(index)] = true;
}

void GUIManager::HideGUI(int index, const GUIParameters&) {
    calls.push_back("hide " + std::to_string(index));
    if (index >= 0 && index < static_cast<int>(shown.size())) shown[static_cast<size_t>(index)] = false;
}

GUIBase* GUIManager::GetGUIBase(int) { return nullptr; }

bool GUIManager::IsShowed(int index) const {
    return index >= 0 && index < static_cast<int>(shown.size()) && shown[static_cast<size_t>(index)];
}

void GUIManager::ResetForTests() { current.reset(); }

} // namespace Velkin::GUI
