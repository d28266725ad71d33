#include "panels/GUIAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/object/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace Velkin::GUI {

namespace {

/// Seconds of game time between two steps of the routine path.
constexpr double STEP_INTERVAL = 0.02;

} // namespace

std::string FormatGeneralFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    // The fewest significant digits that read back as the same float.
    char text[48];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    int exponent = std::atoi(std::strchr(text, 'e') + 1);
    if (exponent >= -5 && exponent < 15) {
        std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
        return text;
    }
    // Scientific: "1E-07", "3.5E+20".
    std::string mantissa(text, std::strchr(text, 'e'));
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return mantissa + tail;
}

bool GUIAnimation::IsMove() const {
    return animType == GUIAnimType::MoveHorizontal || animType == GUIAnimType::MoveVertical ||
           animType == GUIAnimType::MoveToWorldPos || animType == GUIAnimType::MoveToLocalPos;
}

bool GUIAnimation::IsRotate() const {
    return animType == GUIAnimType::RotateX || animType == GUIAnimType::RotateY || animType == GUIAnimType::RotateZ;
}

void GUIAnimation::PlayGUIAnimation(const GUIParameters& parameter) {
    bool* overrides[3] = {&isReverseAnim, &isResetPos, &isPlayCoroutine};
    for (size_t i = 0; i < parameter.size() && i < 3; ++i)
        if (const bool* flag = std::any_cast<bool>(&parameter[i])) *overrides[i] = *flag;
    InitPos();
    if (isPlayCoroutine)
        StartGUIAnimationCoroutine();
    else
        StartGUIAnimationNoneCoroutine();
}

void GUIAnimation::PlayGUIAnimation(GUIAnimType type, const std::any& dest, const GUIParameters& parameter) {
    animType = type;
    const float* number = std::any_cast<float>(&dest);
    switch (type) {
    case GUIAnimType::MoveHorizontal:
    case GUIAnimType::MoveVertical:
        if (!number) return;
        moveDistance = *number;
        break;
    case GUIAnimType::MoveToWorldPos:
    case GUIAnimType::MoveToLocalPos:
        if (const auto* target = std::any_cast<glm::vec3>(&dest))
            moveTo = *target;
        else
            return;
        break;
    case GUIAnimType::RotateX:
    case GUIAnimType::RotateY:
    case GUIAnimType::RotateZ:
        if (!number) return;
        rotAngle = *number;
        break;
    case GUIAnimType::Zoom:
        if (!number) return;
        zoomScale = *number;
        break;
    case GUIAnimType::Blink:
        if (!number) return;
        showingPercent = *number;
        break;
    case GUIAnimType::ScrollInt:
    case GUIAnimType::ScrollFloat:
        if (auto* const* text = std::any_cast<engine::Text*>(&dest))
            textBox = engine::Ref<engine::Text>(*text);
        else if (const auto* ref = std::any_cast<engine::Ref<engine::Text>>(&dest))
            textBox = *ref;
        else
            return;
        break;
    default: // None, Gradient
        return;
    }
    PlayGUIAnimation(parameter);
}

void GUIAnimation::InitPos() {
    engine::Transform& t = GetTransform();
    oPosition = t.LocalPosition();
    oEulerAngles = t.LocalEulerAngles();
    oScale = t.LocalScale();
}

void GUIAnimation::ComputeOffsets(glm::vec3& offset, glm::vec3& angles) const {
    const engine::Transform& t = GetTransform();
    switch (animType) {
    case GUIAnimType::MoveHorizontal: offset = {moveDistance, 0, 0}; break;
    case GUIAnimType::MoveVertical: offset = {0, moveDistance, 0}; break;
    case GUIAnimType::MoveToWorldPos: offset = t.InverseTransformPoint(moveTo); break;
    case GUIAnimType::MoveToLocalPos: offset = moveTo - t.LocalPosition(); break;
    case GUIAnimType::RotateX: angles = {rotAngle, 0, 0}; break;
    case GUIAnimType::RotateY: angles = {0, rotAngle, 0}; break;
    case GUIAnimType::RotateZ: angles = {0, 0, rotAngle}; break;
    default: break;
    }
}

void GUIAnimation::SetValueText(float v) {
    engine::Text* text = textBox.Get();
    if (!text) return;
    if (animType == GUIAnimType::ScrollInt) {
        // Float arithmetic; nearbyint rounds a value exactly halfway to the even neighbour.
        float value = static_cast<float>(fromInt) + v * static_cast<float>(toInt - fromInt);
        text->SetText(std::to_string(static_cast<long long>(std::nearbyint(value))));
    } else {
        text->SetText(FormatGeneralFloat(fromFloat + v * (toFloat - fromFloat)));
    }
}

void GUIAnimation::SetEndText() {
    engine::Text* text = textBox.Get();
    if (!text) return;
    if (animType == GUIAnimType::ScrollInt)
        text->SetText(std::to_string(isReverseAnim ? fromInt : toInt));
    else
        text->SetText(FormatGeneralFloat(isReverseAnim ? fromFloat : toFloat));
}

float GUIAnimation::Pose(float elapsed, float passLength, const glm::vec3& offset, const glm::vec3& angles) {
    engine::Transform& t = GetTransform();
    if (animType == GUIAnimType::Blink) {
        float b = elapsed < passLength * showingPercent ? 1.0f : 0.0f;
        if (isReverseAnim) b = 1.0f - b;
        t.SetLocalScale(oScale * b);
        return b;
    }
    float v = animCurve.Evaluate(isReverseAnim ? passLength - elapsed : elapsed);
    if (IsMove())
        t.SetLocalPosition(oPosition + offset * v);
    else if (IsRotate())
        t.SetLocalEulerAngles(oEulerAngles + angles * v);
    else if (animType == GUIAnimType::Zoom)
        t.SetLocalScale(oScale * zoomScale * (v + 1.0f));
    else if (animType == GUIAnimType::ScrollInt || animType == GUIAnimType::ScrollFloat)
        SetValueText(v);
    return 1.0f;
}

void GUIAnimation::EndOfPassPose(float passLength, const glm::vec3& offset, const glm::vec3& angles) {
    engine::Transform& t = GetTransform();
    float v = animCurve.Evaluate(isReverseAnim ? 0.0f : passLength);
    if (IsMove())
        t.SetLocalPosition(oPosition + offset * v);
    else if (IsRotate())
        t.SetLocalEulerAngles(oEulerAngles + angles * v);
    else if (animType == GUIAnimType::Zoom)
        t.SetLocalScale(oScale * zoomScale * (v + 1.0f));
    else if (animType == GUIAnimType::Blink)
        t.SetLocalScale(isReverseAnim ? glm::vec3(0.0f) : oScale);
    else if (animType == GUIAnimType::ScrollInt || animType == GUIAnimType::ScrollFloat)
        SetEndText();
}

void GUIAnimation::PassEnd(int& passesLeft, float& elapsed, double& passStart) {
    if (playType != GUIAnimPlayType::Loop) passesLeft -= 1;
    elapsed = 0;
    passStart = engine::Time::GameTime();
    AnimationEndEvent.Invoke();
    if (passesLeft > 0) AnimationBeginEvent.Invoke();
}

void GUIAnimation::Finish() {
    engine::Transform& t = GetTransform();
    if (IsMove()) {
        if (isResetPos)
            t.SetLocalPosition(oPosition);
        else
            oPosition = t.LocalPosition();
    } else if (IsRotate()) {
        if (isResetPos)
            t.SetLocalEulerAngles(oEulerAngles);
        else
            oEulerAngles = t.LocalEulerAngles();
    } else if (animType == GUIAnimType::Zoom) {
        if (isResetPos)
            t.SetLocalScale(oScale);
        else
            oScale = t.LocalScale();
    } else if (animType == GUIAnimType::Blink) {
        t.SetLocalScale(oScale);
    } else if (animType == GUIAnimType::ScrollInt || animType == GUIAnimType::ScrollFloat) {
        SetEndText();
    }
}

// --- Per-frame path -------------------------------------------------------------

void GUIAnimation::StartGUIAnimationNoneCoroutine() {
    updateAnim = false;
    if (animType == GUIAnimType::None || !HasCurve()) return;
    updateAnim = true;
    auCurveTime = animCurve.Keys().back().time;
    auStartTime = engine::Time::GameTime();
    auRunTime = 0;
    AnimationBeginEvent.Invoke();
    auMove = glm::vec3(0.0f);
    auRot = glm::vec3(0.0f);
    ComputeOffsets(auMove, auRot);
    auPlayCount = playType == GUIAnimPlayType::Several ? loopCount : 1;
    UpdateAnimNonCoroutine();
}

void GUIAnimation::UpdateAnimNonCoroutine() {
    if (!updateAnim || animType == GUIAnimType::Gradient) return;
    if (auPlayCount < 1) {
        Finish();
        updateAnim = false;
        return;
    }
    if (auRunTime >= auCurveTime) {
        EndOfPassPose(auCurveTime, auMove, auRot);
        PassEnd(auPlayCount, auRunTime, auStartTime);
        return;
    }
    blinkScale = Pose(auRunTime, auCurveTime, auMove, auRot);
    auRunTime = static_cast<float>(engine::Time::GameTime() - auStartTime);
}

void GUIAnimation::ForceEndAnimNoneCoroutine() {
    if (!updateAnim || animType == GUIAnimType::None || !HasCurve()) return;
    updateAnim = false;
    AnimationEndEvent.Invoke();
    auPlayCount = 0;
    if (animType == GUIAnimType::Gradient) return;
    EndOfPassPose(auCurveTime, auMove, auRot);
    Finish();
}

// --- Routine path ---------------------------------------------------------------

void GUIAnimation::StartGUIAnimationCoroutine() {
    if (animType == GUIAnimType::None || !HasCurve()) return;
    // A new run replaces one still going: two routines on the one pass counter
    // would each count its passes down and pose the element in turn.
    if (IsRoutineRunning()) StopRoutine(*animCoroutine);
    animCoroutine.reset();
    AnimationBeginEvent.Invoke();
    move = glm::vec3(0.0f);
    rot = glm::vec3(0.0f);
    ComputeOffsets(move, rot);
    playCount = playType == GUIAnimPlayType::Several ? loopCount : 1;
    animCoroutine = StartRoutine(CoroutinePlayAnim());
}

engine::Routine GUIAnimation::CoroutinePlayAnim() {
    float passLength = animCurve.Keys().back().time - animCurve.Keys().front().time;
    double passStart = engine::Time::GameTime();
    float elapsed = 0;
    if (animType == GUIAnimType::Gradient) co_return;
    while (playCount > 0) {
        if (elapsed < passLength) {
            Pose(elapsed, passLength, move, rot);
            elapsed = static_cast<float>(engine::Time::GameTime() - passStart);
            co_await engine::WaitSeconds(STEP_INTERVAL);
        } else {
            EndOfPassPose(passLength, move, rot);
            PassEnd(playCount, elapsed, passStart);
        }
    }
    Finish();
    animCoroutine.reset();
}

void GUIAnimation::ForceEndAnimCoroutine() {
    if (!IsRoutineRunning() || animType == GUIAnimType::None || !HasCurve()) return;
    StopRoutine(*animCoroutine);
    animCoroutine.reset();
    AnimationEndEvent.Invoke();
    playCount = 0;
    if (animType == GUIAnimType::Gradient) return;
    float passLength = animCurve.Keys().back().time - animCurve.Keys().front().time;
    EndOfPassPose(passLength, move, rot);
    Finish();
}

void GUIAnimation::ForceEndAnim() {
    if (isPlayCoroutine)
        ForceEndAnimCoroutine();
    else
        ForceEndAnimNoneCoroutine();
}

void GUIAnimation::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("autoPlay", autoPlay);
    v("animType", animType);
    v("moveDistance", moveDistance);
    v("moveTo", moveTo);
    v("rotAngle", rotAngle);
    v("zoomScale", zoomScale);
    v("showingPercent", showingPercent);
    v("fromInt", fromInt);
    v("toInt", toInt);
    v("fromFloat", fromFloat);
    v("toFloat", toFloat);
    v("textBox", textBox);
    v("animCurve", animCurve);
    v("playType", playType);
    v("loopCount", loopCount);
    v("isReverseAnim", isReverseAnim);
    v("isResetPos", isResetPos);
    v("isPlayCoroutine", isPlayCoroutine);
}

} // namespace Velkin::GUI
