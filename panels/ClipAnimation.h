#pragma once
// Clip animations for panels: an AnimationClip is a data asset of keyframe curves
// that drive the local position, Euler angles or scale of objects below the
// animated one; a ClipAnimation component holds clips by name and plays one.
//
//   Prefabs/GUI/Clips/MenuShow.json:
//     {"length": 0.4,
//      "curves": [{"path": "Title", "property": "localScale", "curve": {"keys": [[0, 0], [0.4, 1]]}},
//                 {"path": "Title", "property": "localPosition.y", "curve": {"keys": [[0, 300], [0.4, 0]]}}]}
//
//   animation->AddClip(clip, "showAnimClip");
//   animation->clip = clip;                 // the current clip
//   animation->Play("showAnimClip");        // samples time 0 now, then every frame
//
// "path" is a '/'-path of child names from the animated object ("" is the object
// itself). Properties: localPosition, localEulerAngles (degrees) and localScale,
// each whole (the value on all three axes) or one axis (".x", ".y", ".z").
// Playing uses game time; after `length` seconds the last sample is held and the
// clip stops. A binding whose object is missing is skipped.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/object/Behaviour.h"
#include "engine/resources/Asset.h"

namespace Velkin::GUI {

class AnimationClip final : public engine::Asset {
public:
    enum class Property { LocalPosition, LocalEulerAngles, LocalScale };
    struct Binding {
        std::string path;
        Property property = Property::LocalPosition;
        int axis = -1;  ///< 0, 1, 2, or -1 for all three
        engine::AnimationCurve curve;
    };

    float length = 0;  ///< seconds
    std::vector<Binding> bindings;

    /// Null, with `why` set, when the JSON is not a clip.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, std::string& why);
    /// The loader that Resources uses for "<path>.json"; logs what is wrong with a broken file.
    static std::shared_ptr<AnimationClip> LoadFromResources(const std::string& path);

    /// Poses the bound objects below `root` at `time` seconds.
    void Sample(engine::GameObject& root, float time) const;
};

class ClipAnimation : public engine::Behaviour {
public:
    /// The current clip (Play with a name makes that clip current).
    std::shared_ptr<AnimationClip> clip;

    /// Adds or replaces the clip under `name`.
    void AddClip(std::shared_ptr<AnimationClip> value, const std::string& name);
    AnimationClip* GetClip(const std::string& name) const;
    int ClipCount() const { return static_cast<int>(clips.size()); }
    /// Starts the named clip from time 0 (sampled inside this call); false when there is none.
    bool Play(const std::string& name);
    bool IsPlaying() const { return playing != nullptr; }
    void Stop() { playing = nullptr; }

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void Update() override;

private:
    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> clips;
    std::shared_ptr<AnimationClip> playing;
    double startTime = 0;
};

} // namespace Velkin::GUI
