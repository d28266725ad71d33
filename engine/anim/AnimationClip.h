#pragma once
// AnimationClip: a data asset of keyframe curves that pose the transforms of
// objects below the animated one. Played by the Animation component (clips by
// name) and by the Animator's states.
//
//   Prefabs/GUI/Clips/MenuShow.json:
//     {"length": 0.4, "loop": false,
//      "curves": [{"path": "Title", "property": "localScale", "curve": {"keys": [[0, 0], [0.4, 1]]}},
//                 {"path": "Title", "property": "localPosition.y", "curve": {"keys": [[0, 300], [0.4, 0]]}}]}
//
//   auto clip = Resources::Load<AnimationClip>("Prefabs/GUI/Clips/MenuShow");
//   clip->Sample(root, 0.2f);          // poses Title at 0.2 s
//
// "path" is a '/'-path of child names from the animated object ("" is the object
// itself). Properties: localPosition, localEulerAngles (degrees) and localScale,
// each whole (the value on all three axes) or one axis (".x", ".y", ".z").
// A binding whose object is missing is skipped. "loop" (default false) says
// whether a player wraps the clip's time or holds its last sample.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/resources/Asset.h"

namespace engine {

class GameObject;

class AnimationClip final : public Asset {
public:
    enum class Property { LocalPosition, LocalEulerAngles, LocalScale };
    struct Binding {
        std::string path;
        Property property = Property::LocalPosition;
        int axis = -1; ///< 0, 1, 2, or -1 for all three
        AnimationCurve curve;
    };

    float length = 0; ///< seconds
    bool loop = false;
    std::vector<Binding> bindings;

    /// Null, with `why` set, when the JSON is not a clip.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, std::string& why);
    /// The loader that Resources uses for "<path>.json"; logs what is wrong with a broken file.
    static std::shared_ptr<AnimationClip> LoadFromResources(const std::string& path);

    /// Poses the bound objects below `root` at `time` seconds. With `weight` below 1
    /// each bound value moves only that fraction of the way from where it is now to
    /// the clip's value (how a cross-fade lays one clip over another).
    void Sample(GameObject& root, float time, float weight = 1.0f) const;
};

} // namespace engine
