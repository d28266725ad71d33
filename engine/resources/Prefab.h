#pragma once
// Prefab: an object template, a JSON file under the resource folder.
//
//   {"name": "GameView", "active": true, "tag": "Untagged", "layer": 0,
//    "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "GameView", "courseLength": 10,
//                    "resetButton": {"ref": "Canvas/ResetButton", "component": "Button"}}],
//    "children": [{"prefab": "Prefabs/Game/DrawView", "name": "DrawView"}, {...}]}
//
// UI objects use "rectTransform" instead of "transform". A child may be another
// template ("prefab"), with "name", "active" and transform values overriding its own.
// Loading validates the whole file (types, fields, references): a broken template
// loads as null, and the loader logs one error naming the file, the object path and
// the field.
// Objects nest at most 100 levels deep (nested templates included) and local
// positions lie within +-100000 on each axis.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/object/GameObject.h"
#include "engine/resources/Asset.h"

namespace engine {

class Prefab final : public Asset {
public:
    /// Parses and validates; null when broken, with `why` naming the file (`file`), the
    /// object path and the field.
    static std::shared_ptr<Prefab> FromText(const std::string& text, const std::string& file, std::string& why);
    /// Validates an already parsed template, taking it over (no copy: a deep tree
    /// would be copied recursively); null, with `why`, when broken.
    static std::shared_ptr<Prefab> FromJson(nlohmann::json&& node, const std::string& file, std::string& why);
    /// The loader that Resources uses for "<path>.json"; logs why a broken one is null.
    static std::shared_ptr<Prefab> LoadFromResources(const std::string& path);

    ~Prefab() override;

    /// A new instance in the current scene under `parent`; Awake/OnEnable run inside.
    GameObject& Instantiate(Transform* parent = nullptr) const;
    /// A detached instance (no scene, no hooks); null, with the reason in `why`, when it cannot be built.
    std::unique_ptr<GameObject> BuildDetached(std::string& why) const;

    const std::string& File() const { return file; }

private:
    Prefab();
    std::unique_ptr<nlohmann::json> json;
    std::string file;
    bool isChecked = false; // built whole once: later builds skip the checks of the text alone
};

/// Instantiates a template in the current scene; null (and an error) for a null template.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);
/// Clones a live object (and its subtree) into the current scene under `parent`.
/// References inside the clone point into the clone; references outside are kept.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

void ReportMissingRootComponent(const std::string& path, const char* owner);
/// Loads the object template at resource path `path` and instantiates it under
/// `parent`. A missing template is logged as "<owner>: no <kind> at "<path>"" and
/// gives null, as does a template that cannot be built (its error logged).
GameObject* InstantiateTemplate(const std::string& path, Transform* parent, const char* owner, const char* kind = "template");
/// The same, returning the root's component T; a root without one is logged as
/// "<owner>: the template "<path>" has no <owner> on its root" and gives null.
///
///   GameView* view = InstantiateTemplate<GameView>(GameView::TEMPLATE_PATH, parent, "GameView");
template <class T>
T* InstantiateTemplate(const std::string& path, Transform* parent, const char* owner, const char* kind = "template") {
    GameObject* object = InstantiateTemplate(path, parent, owner, kind);
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (object && !component) ReportMissingRootComponent(path, owner);
    return component;
}

/// Registers the engine's own component types and the template loader. Idempotent.
void RegisterEngineResources();

} // namespace engine
