#pragma once
// ComponentExtensions: bulk operations on the subtree of a component's object.
//
//   GameObject* eye = ComponentExtensions::FindDeep(*this, "Eye", false);
//   for (auto& m : ComponentExtensions::FindMaterials(*this, true, false)) m->SetColor("_Color", red);
//   ComponentExtensions::SetTag(*this, "Coin", true, {"Goal"});   // every object but those tagged "Goal"
//   ComponentExtensions::SetLayer(*this, "UI", true, {"Water"});
//   ComponentExtensions::SetPause(confetti, true);                 // particle systems and their children
//
// The subtree is the component's object and all its descendants, depth first, a
// parent before its children; inactive objects (and what is under them) are part of
// it only with `includeInactive`. Layer names are those of engine::LayerMask.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"

namespace engine {
class ParticleSystem;
}

class ComponentExtensions {
public:
    /// The first object of the subtree named exactly `name`; null when none.
    static engine::GameObject* FindDeep(const engine::Component& component, const std::string& name, bool includeInactive);
    /// The non-null material of every renderer (mesh and line renderers) of the subtree,
    /// renderer by renderer: the shared materials with `sharedMaterial`, else each
    /// renderer's own copy (made on first use).
    static std::vector<std::shared_ptr<engine::Material>> FindMaterials(const engine::Component& component,
                                                                        bool includeInactive, bool sharedMaterial);
    /// Puts every object of the subtree whose layer's name is not in `ignoreLayerName` on
    /// the layer named `layerName`. An unknown name logs an error and changes nothing.
    static void SetLayer(const engine::Component& component, const std::string& layerName, bool includeInactive,
                         const std::vector<std::string>& ignoreLayerName = {});
    /// The same by layer number.
    static void SetLayer(const engine::Component& component, int layer, bool includeInactive,
                         const std::vector<int>& ignoreLayers = {});
    /// Sets the tag of every object of the subtree whose tag is not in `ignoreTagName`.
    static void SetTag(const engine::Component& component, const std::string& tagName, bool includeInactive,
                       const std::vector<std::string>& ignoreTagName = {});
    /// Pauses (`isPause`) or plays every system of the list, each with its children;
    /// null entries are skipped. Returns the list.
    static const std::vector<engine::ParticleSystem*>& SetPause(const std::vector<engine::ParticleSystem*>& particles,
                                                                bool isPause);
};
