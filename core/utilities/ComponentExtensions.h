#pragma once
// ComponentExtensions: bulk operations on the subtree of a component's object.
//
//   GameObject* eye = ComponentExtensions::FindDeep(*this, "Eye", false);
//   for (auto& m : ComponentExtensions::FindMaterials(*this, true, false)) m->SetColor("_Color", red);
//   ComponentExtensions::SetTag(*this, "Coin", true, {"Goal"});   // every object but those tagged "Goal"
//   ComponentExtensions::SetLayer(*this, "UI", true, {"Water"});
//   ComponentExtensions::SetPause(confetti, true);                 // particle systems and their children
//   ComponentExtensions::SetTrigger(badges, "pulse");               // every usable animator that has "pulse"
//
// The subtree is the component's object and all its descendants, depth first, a
// parent before its children; inactive objects (and what is under them) are part of
// it only with `includeInactive`. Layer names are those of engine::LayerMask.
//
// A usable animator exists (not null, not destroyed), is active and enabled, and
// has a controller. The parameter operations touch only usable animators that have
// the parameter (so a list of mixed animators takes a key only where it means
// something, without warnings); speed and playback time need no controller;
// PlayAtTime needs a controller but not activity, so that an inactive animator
// is posed the moment it is shown. The list operations return the list.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"

#include "engine/object/Ref.h"

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine

class ComponentExtensions {
public:
    /// The first object of the subtree named exactly `name`; null when none.
    static engine::GameObject* FindDeep(const engine::Component& component, const std::string& name, bool includeInactive);
    /// The non-null material of every renderer (mesh and line renderers) of the subtree,
    /// renderer by renderer: the shared materials with `sharedMaterial`, else each
    /// renderer's own copy (made on first use).
    static std::vector<std::shared_ptr<engine::Material>> FindMaterials(const engine::Component& component, bool includeInactive,
                                                                        bool sharedMaterial);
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
    using Animators = std::vector<engine::Ref<engine::Animator>>;

    static const Animators& SetBool(const Animators& animators, const std::string& key, bool result);
    /// Whether any of the animator's parameters is named `paramName` (false for null).
    static bool HasParameter(const engine::Animator* animator, const std::string& paramName);
    static const Animators& SetTrigger(const Animators& animators, const std::string& key);
    static const Animators& ResetTrigger(const Animators& animators, const std::string& key);
    static const Animators& SetFloat(const Animators& animators, const std::string& key, float value);
    static const Animators& SetSpeed(const Animators& animators, float speed);
    /// Seconds into the current state of layer 0.
    static const Animators& PlayBackTime(const Animators& animators, float time);
    /// State `stateName` on layer 0 from normalised time `time`.
    static const Animators& PlayAtTime(const Animators& animators, const std::string& stateName, float time);

    /// Pauses (`isPause`) or plays every system of the list, each with its children;
    /// null entries are skipped. Returns the list.
    static const std::vector<engine::ParticleSystem*>& SetPause(const std::vector<engine::ParticleSystem*>& particles,
                                                                bool isPause);
};
