#pragma once
// GUIAnimation: animates one element of a panel on its own: moves it by a distance
// or to a target, turns it about one axis, zooms it, blinks it, or counts a number
// in a Text, timed by a keyframe curve, for one pass, `loopCount` passes or
// endlessly.
//
//   {"type": "GUIAnimation", "autoPlay": true, "animType": 8, "zoomScale": 1,
//    "animCurve": {"keys": [[0, 0], [0.45, 0.08], [0.9, 0]]}, "playType": 2}
//
//   animation->PlayGUIAnimation({});                                   // current settings
//   animation->PlayGUIAnimation(GUIAnimType::MoveHorizontal, 100.0f, {true});  // reversed
//   animation->ForceEndAnim();
//
// Poses are relative to the element's pose when the run starts (InitPos). With
// isPlayCoroutine the run is a routine that steps every 0.02 s of game time
// (passes last from the curve's first key to its last); otherwise it steps in
// LateUpdate of every frame (passes last from time 0 to the last key). Panels
// start their autoPlay animations at every show and force-end all of them at the
// end of every hide.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "panels/GUITypes.h"

namespace engine {
class Text;
}

namespace Velkin::GUI {

class GUIAnimation : public engine::Behaviour {
public:
    // Settings (template or play operations).
    bool autoPlay = false;
    GUIAnimType animType = GUIAnimType::None;
    float moveDistance = 0; ///< local units (MoveHorizontal, MoveVertical)
    glm::vec3 moveTo{0.0f}; ///< world point (MoveToWorldPos) or local position (MoveToLocalPos)
    float rotAngle = 0;     ///< degrees
    float zoomScale = 0;
    float showingPercent = 0; ///< Blink: visible fraction of each pass
    int fromInt = 0, toInt = 0;
    float fromFloat = 0, toFloat = 0;
    engine::Ref<engine::Text> textBox;
    engine::AnimationCurve animCurve;
    GUIAnimPlayType playType = GUIAnimPlayType::Once;
    int loopCount = 0; ///< passes for Several
    bool isReverseAnim = false;
    bool isResetPos = true; ///< back to the resting pose at the end; else the end pose becomes the resting one
    bool isPlayCoroutine = false;

    // Run state.
    std::optional<engine::RoutineHandle> animCoroutine;
    glm::vec3 oPosition{0.0f}, oEulerAngles{0.0f}, oScale{0.0f};
    int playCount = 0;
    glm::vec3 move{0.0f}, rot{0.0f};
    bool updateAnim = false;
    int auPlayCount = 0;
    glm::vec3 auMove{0.0f}, auRot{0.0f};
    float blinkScale = 1;
    double auStartTime = 0; ///< game time (double: long sessions keep their precision)
    float auRunTime = 0, auCurveTime = 0;

    /// Fired at the start and at the end of every pass.
    engine::Event<> AnimationBeginEvent, AnimationEndEvent;

    /// Starts a run. Bools among the first three entries override, in order,
    /// isReverseAnim, isResetPos and isPlayCoroutine.
    void PlayGUIAnimation(const GUIParameters& parameter);
    /// Sets the kind and its target first: a float (distances, angles, zoom, blink
    /// fraction), a glm::vec3 (MoveTo kinds) or an engine::Text* / Ref<Text> (scroll
    /// kinds). Another kind of `dest`, None and Gradient start nothing.
    void PlayGUIAnimation(GUIAnimType type, const std::any& dest, const GUIParameters& parameter);
    /// Ends a running run at once in its end pose; does nothing to an idle element.
    void ForceEndAnim();
    /// Records the current local pose as the resting pose.
    void InitPos();

    void StartGUIAnimationNoneCoroutine();
    void StartGUIAnimationCoroutine();
    engine::Routine CoroutinePlayAnim();
    void UpdateAnimNonCoroutine();
    void ForceEndAnimNoneCoroutine();
    void ForceEndAnimCoroutine();

    bool IsRoutineRunning() const { return animCoroutine && !animCoroutine->IsDone(); }

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    void LateUpdate() override { UpdateAnimNonCoroutine(); }

private:
    bool IsMove() const;
    bool IsRotate() const;
    bool HasCurve() const { return animCurve.KeyCount() >= 2; }
    void ComputeOffsets(glm::vec3& offset, glm::vec3& angles) const;
    /// The pose at `elapsed` seconds of a pass of `passLength`; returns the blink state.
    float Pose(float elapsed, float passLength, const glm::vec3& offset, const glm::vec3& angles);
    void EndOfPassPose(float passLength, const glm::vec3& offset, const glm::vec3& angles);
    void PassEnd(int& passesLeft, float& elapsed, double& passStart);
    void Finish();
    void SetValueText(float v);
    void SetEndText();
};

/// The decimal text that ScrollFloat shows: the shortest form that reads back as the same float.
std::string FormatGeneralFloat(float value);

} // namespace Velkin::GUI
