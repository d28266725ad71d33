#include "engine/render/LayerMask.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, LayerMask::LAYER_COUNT> BuiltIn() {
    std::array<std::string, LayerMask::LAYER_COUNT> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}
thread_local std::array<std::string, LayerMask::LAYER_COUNT> names = BuiltIn();
} // namespace

int LayerMask::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < LAYER_COUNT ? names[static_cast<size_t>(layer)] : std::string();
}

int LayerMask::GetMask(const std::vector<std::string>& list) {
    unsigned mask = 0;
    for (const auto& n : list)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < LAYER_COUNT) names[static_cast<size_t>(layer)] = name;
}

void LayerMask::ResetForTests() { names = BuiltIn(); }

} // namespace engine
