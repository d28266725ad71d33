#pragma once
// AnimatorController: the state machine an Animator runs, a data asset.
//
//   Animators/Badge.json:
//   {"parameters": [{"name": "isOpen", "type": "bool", "default": false},
//                   {"name": "pulse", "type": "trigger"},
//                   {"name": "level", "type": "int", "default": 0},
//                   {"name": "tilt", "type": "float", "default": 0.5}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle",
//      "states": [{"name": "Idle", "clip": "Animators/Clips/BadgeIdle"},
//                 {"name": "Pulse", "clip": {"length": 0.5, "curves": [...]}, "speed": 2}],
//      "transitions": [
//        {"from": "Idle", "to": "Pulse", "conditions": [{"parameter": "pulse", "mode": "if"}], "duration": 0.1},
//        {"from": "Pulse", "to": "Idle", "exitTime": 1, "duration": 0.2},
//        {"from": "any", "to": "Idle", "conditions": [{"parameter": "level", "mode": "less", "threshold": 0}]}]}]}
//
// Parameters: "bool", "float", "int", "trigger"; "default" is optional (false / 0).
// A state plays a clip (a resource path, or the clip written in place) at
// "speed" (default 1; negative plays backwards); a state without a clip is one
// second long and poses nothing. A transition leaves "from" (a state, or "any"
// for every state but its own target) when all its conditions hold and, if it
// has an "exitTime" (the source state's normalised time, 1 = one pass of its
// clip), once that time is reached; it cross-fades over "duration" seconds.
// Condition modes: bool "if" / "ifNot"; trigger "if"; int "greater", "less",
// "equals", "notEqual"; float "greater", "less" (against "threshold"). A
// transition needs a condition or an exit time. Transitions are tried in the
// order written, "any" ones first.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/resources/Asset.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1; ///< index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1; ///< state index in the layer; -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1; ///< normalised time of the source state
    float duration = 0; ///< seconds of cross-fade
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip; ///< may be null
    float speed = 1;
    /// Seconds of one pass: the clip's length, or 1 without a clip (or for a zero-length clip).
    float Length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
    bool IsLooping() const { return clip && clip->loop; }
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// The state named `name`, or -1.
    int FindState(const std::string& name) const;
};

class AnimatorController final : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    /// The parameter named `name`, or -1.
    int FindParameter(const std::string& name) const;

    /// Null, with `why` naming the member at fault, when the JSON is not a
    /// controller. Clips given by path are loaded through Resources.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string& why);
    /// The loader that Resources uses for "<path>.json"; logs what is wrong with a broken file.
    static std::shared_ptr<AnimatorController> LoadFromResources(const std::string& path);
};

} // namespace engine
