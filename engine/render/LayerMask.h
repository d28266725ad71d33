#pragma once
// LayerMask: names of the 32 object layers and culling masks built from them.
//
//   camera->cullingMask = LayerMask::GetMask({"Default", "UI"});
//   gameObject.SetLayer(LayerMask::NameToLayer("UI"));
//
// Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
// Further names are set once at start-up (SetLayerName).
#include <string>
#include <vector>

namespace engine {

class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;

    /// The layer's index, or -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    /// The name, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// One bit per named layer; unknown names are skipped.
    static int GetMask(const std::vector<std::string>& names);
    /// Names a layer (8..31 are free); an out-of-range index does nothing.
    static void SetLayerName(int layer, const std::string& name);
    /// Back to the built-in names.
    static void ResetForTests();
    /// Whether `mask` lets objects on `layer` through.
    static bool Contains(int mask, int layer) { return layer >= 0 && layer < LAYER_COUNT && ((mask >> layer) & 1) != 0; }
};

} // namespace engine
