/*
 * Makes a panel from its template and carries it through the states Invalid, Ready, Showing,
 * Showed, Hiding and Hidden. The first Show calls Init, which builds the instance and records the
 * resting poses of the canvas's children. Apart from a show without animation, which is done on
 * the spot, Show and Hide set the status and start RunGUIAnimation, which fires the events,
 * animates and sets the final status; a call in the opposite direction stops the routine under
 * way. The content's Show and Hide may forward back here, so the status changes before the content
 * is called.
 */
#include "panels/GUIHandlerBase.h"

#include "engine/object/GameObject.h"
#include "engine/object/RectTransform.h"
#include "engine/object/Scene.h"
#include "engine/object/Screen.h"
#include "engine/object/Time.h"
#include "engine/data/GuardedCall.h"
#include "engine/data/Log.h"
#include "engine/render/Camera.h"
#include "engine/object/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/anim/Animation.h"
#include "panels/GUIAnimation.h"

namespace Velkin::GUI {

namespace {

// Counts both listeners added in code and the persistent ones; looking at either kind alone would
// skip Invoke for the other.
bool HasSubscribers(const engine::Event<>& event) { return event.ListenerCount() > 0 || !event.persistent.empty(); }

// Init registers the clips under these names and RunGUIAnimation plays them by the same names, so
// both places must use the constants.
const char* const SHOW_CLIP_NAME = "showAnimClip";
const char* const HIDE_CLIP_NAME = "hideAnimClip";

/// Seconds of game time between two poses of a scripted transition.
constexpr double POSE_INTERVAL = 0.02;

} // namespace

void GUIHandlerBase::ThrowInvalidCast(const GUIBase& content) {
    throw std::logic_error("invalid cast: the panel content is a " + content.TypeName() + ", not the type asked for");
}

// Runs from both OnEnable and InitExc, so it clears the events first; otherwise a second binding
// would call each hook twice. This also drops listeners that other code added with AddListener,
// which therefore have to be added after the binding.
void GUIHandlerBase::BindContent() {
    GUIBase* content = gui.Get();
    if (!content) return;
    if (content->handler) content->handler = nullptr;
    onBeginShowing.RemoveAllListeners();
    onEndShowing.RemoveAllListeners();
    onBeginHidding.RemoveAllListeners();
    onEndHidding.RemoveAllListeners();
    content->handler = engine::Ref<GUIHandlerBase>(this);
    // Through a weak handle: a destroyed content (a Destroy hide) hears nothing more.
    engine::Ref<GUIBase> target(content);
    onBeginShowing.AddListener([target] {
        if (target) target->OnBeginShowing();
    });
    onEndShowing.AddListener([target] {
        if (target) target->OnEndShowing();
    });
    onBeginHidding.AddListener([target] {
        if (target) target->OnBeginHidding();
    });
    onEndHidding.AddListener([target] {
        if (target) target->OnEndHidding();
    });
}

// Rebinds a panel that already exists. Before the first show gui is empty, and InitExc does the
// binding instead.
void GUIHandlerBase::OnEnable() {
    if (gui) BindContent();
}

// Exceptions are logged and do not leave this method. result is assigned last, so a failure at any
// earlier step returns null, which Init takes as no panel.
engine::GameObject* GUIHandlerBase::InitExc() {
    engine::GameObject* result = nullptr;
    engine::GuardedCall(
        [&] {
            engine::Scene& scene = engine::Scene::Current();
            if (!rootGUI) {
                // An existing root is reused, so handlers in one scene put their panels under the
                // same object.
                engine::GameObject* root = scene.Find("GUIRoot");
                if (!root) root = &scene.CreateGameObject("GUIRoot");
                rootGUI = engine::Ref<engine::GameObject>(root);
            }
            if (!guiPrefabObj) throw std::runtime_error(TypeName() + " has no panel template (guiPrefabObj)");
            engine::GameObject* copy = engine::Instantiate(guiPrefabObj, nullptr);
            if (!copy) throw std::runtime_error("the panel template \"" + guiPrefabObj->File() + "\" could not be instantiated");
            copy->GetTransform().SetParent(&rootGUI->GetTransform(), true);
            gui = engine::Ref<GUIBase>(copy->GetComponentInChildren<GUIBase>());
            if (gui) BindContent();
            guiCanvas = engine::Ref<engine::Canvas>(copy->GetComponentInChildren<engine::Canvas>());
            // The resting poses are read right after this: lay the new canvas out first,
            // so that they are the anchored places and not the template's raw values.
            if (guiCanvas) guiCanvas->UpdateLayout();
            result = copy;
        },
        [](const char* what) { engine::Log::Error("Error:", what); });
    return result;
}

// Does nothing once a panel has been made. When InitExc returns null the status stays Invalid, so
// the next Show tries again.
bool GUIHandlerBase::Init() {
    if (status > GUIStatus::Invalid) return true;
    return engine::GuardedCall(
        [&] {
            status = GUIStatus::Invalid;
            guiObject = engine::Ref<engine::GameObject>(InitExc());
            if (guiObject) {
                status = GUIStatus::Ready;
                // Emptied because Init runs again after a panel is lost or destroyed. Appending a
                // second set would make the counts differ from the children, and RunGUIAnimation
                // would then skip its scripted transition.
                oPosition = {};
                oEulerAngles = {};
                oScale = {};
                for (engine::Transform* child : guiCanvas->GetTransform().Children()) {
                    // RunGUIAnimation collects the children with this same filter and order, which
                    // is what lets index i name the same element in both lists. Change the two
                    // together.
                    if (!dynamic_cast<engine::RectTransform*>(child)) continue;
                    oPosition.push_back(child->LocalPosition());
                    oEulerAngles.push_back(child->LocalEulerAngles());
                    oScale.push_back(child->LocalScale());
                }
            }
            if (guiAnimType == GUIAnimationType::AnimationClip) {
                if (showAnimClip) gui->animController->AddClip(showAnimClip, SHOW_CLIP_NAME);
                if (hideAnimClip) gui->animController->AddClip(hideAnimClip, HIDE_CLIP_NAME);
            }
        },
        [&](const char* what) { engine::Log::Error("Init GUI panel - Init ", TypeName(), "Exception - ", what); });
}

void GUIHandlerBase::ForgetLostPanel() {
    // The panel instance lives under "GUIRoot", which a scene load destroys while this
    // handler (on the surviving manager) stays: start again from Invalid, so that the
    // next show makes the panel anew in the new scene.
    if (status == GUIStatus::Invalid || guiObject) return;
    status = GUIStatus::Invalid;
    rootGUI = {};
    gui = {};
    guiCanvas = {};
    showingGUI.reset();
    hiddingGUI.reset();
}

// Returns true when the panel is shown, is being shown or starts to show, and false when it could
// not be made. The range checks here and in Hide rely on the order of the GUIStatus values, from
// Ready up to Hidden.
bool GUIHandlerBase::Show(const GUIParameters& parameter) {
    ForgetLostPanel();
    if (status == GUIStatus::Invalid) Init();
    if (status < GUIStatus::Ready || status > GUIStatus::Hidden) {
        engine::Log::Message("Invalid status!");
        return false;
    }
    switch (status) {
    case GUIStatus::Showing:
    case GUIStatus::Showed: return true;
    case GUIStatus::Hiding:
        status = GUIStatus::Showing;
        // Stopping the hide here keeps it from reaching its closing part, so the panel is not
        // deactivated and onEndHidding does not fire. The show then plays its curve from the
        // start, not from where the hide had got to.
        if (hiddingGUI) {
            StopRoutine(*hiddingGUI);
            hiddingGUI.reset();
        }
        showingGUI = StartRoutine(RunGUIAnimation(true, showAnim, showCurve, parameter));
        return true;
    default: // Ready, Hidden
        if (guiAnimType == GUIAnimationType::None) {
            // Set before gui->Show, because the content's Show can come back to this method. It
            // then finds Showed and returns true; with Ready or Hidden still in place the two
            // would call each other without end.
            status = GUIStatus::Showed;
            guiObject->SetActive(true);
            gui->Show(parameter);
            if (HasSubscribers(onBeginShowing)) onBeginShowing.Invoke();
            if (HasSubscribers(onEndShowing)) onEndShowing.Invoke();
            return true;
        }
        status = GUIStatus::Showing;
        showingGUI = StartRoutine(RunGUIAnimation(true, showAnim, showCurve, parameter));
        return true;
    }
}

// Never makes a panel: without an instance there is nothing to hide. Ready is accepted too, so a
// panel that was made but not yet shown can be hidden.
void GUIHandlerBase::Hide(const GUIParameters& parameter) {
    if (!guiObject) return;
    if (status < GUIStatus::Ready || status > GUIStatus::Hidden) {
        engine::Log::Message("Invalid status!");
        return;
    }
    switch (status) {
    case GUIStatus::Ready:
    case GUIStatus::Showed:
        status = GUIStatus::Hiding;
        // Even with guiAnimType None a hide goes through the routine, which then skips both
        // animated branches and reaches its closing part without a wait.
        hiddingGUI = StartRoutine(RunGUIAnimation(false, hideAnim, hideCurve, parameter));
        break;
    case GUIStatus::Showing:
        status = GUIStatus::Hiding;
        if (showingGUI) {
            StopRoutine(*showingGUI);
            showingGUI.reset();
        }
        hiddingGUI = StartRoutine(RunGUIAnimation(false, hideAnim, hideCurve, parameter));
        break;
    default: // Hiding, Hidden
        break;
    }
}

// The curve and the parameters are taken by value because the routine outlives the call that
// starts it; references could dangle after the first co_await.
engine::Routine GUIHandlerBase::RunGUIAnimation(bool isShowing, GUIAnimShowHide guiAnim, engine::AnimationCurve animCurve,
                                                GUIParameters parameter) {
    if (!guiObject) co_return;
    if (isShowing) {
        guiObject->SetActive(true);
        gui->Show(parameter);
        if (HasSubscribers(onBeginShowing)) onBeginShowing.Invoke();
        // Comes after the content's Show and the begin event, so settings changed there already
        // apply to the animations started here.
        for (GUIAnimation* animation : guiObject->GetComponentsInChildren<GUIAnimation>())
            if (animation->autoPlay) animation->PlayGUIAnimation({});
    } else if (HasSubscribers(onBeginHidding)) {
        onBeginHidding.Invoke();
    }

    float curveTime = 0;
    std::vector<engine::Ref<engine::RectTransform>> listRectTrans;
    // A curve of fewer than two keys has no length: the panel goes to its end state at
    // once, as a direct one does, rather than staying Showing or Hiding for ever.
    const bool isCurveMove = guiAnim != GUIAnimShowHide::Direct && animCurve.KeyCount() >= 2;
    if (isCurveMove) {
        curveTime = animCurve.Keys().back().time - animCurve.Keys().front().time;
        for (engine::Transform* child : guiCanvas->GetTransform().Children())
            if (auto* rect = dynamic_cast<engine::RectTransform*>(child)) listRectTrans.emplace_back(rect);
    }
    double startTime = engine::Time::GameTime();
    float runTime = 0;

    if (guiAnimType == GUIAnimationType::Scripting && isCurveMove) {
        bool isMove = guiAnim == GUIAnimShowHide::MoveHorizontal || guiAnim == GUIAnimShowHide::MoveVertical;
        bool isZoom = guiAnim == GUIAnimShowHide::Zoom;
        const std::vector<glm::vec3>& resting = isMove ? oPosition : isZoom ? oScale : oEulerAngles;
        // The counts differ when children were added or removed since Init. The indices would then
        // pair elements with the wrong resting poses, so the transition is skipped and the panel
        // goes straight to its end state.
        if (resting.size() == listRectTrans.size()) {
            // A move of 1 on the curve is one screen width (or height) in the canvas's
            // own units, which the children's positions are in: the same slide at any
            // screen size and scale.
            engine::Canvas* root = guiCanvas->RootCanvas();
            // For example, 1920 x 1080 pixels at a scale factor of 1.5 are 1280 x 720 units, so a
            // curve value of 1 puts an element 1280 units to the right of its resting place and -1
            // as far to the left.
            glm::vec2 screenInUnits = root->PixelSize() / root->ScaleFactor();
            glm::vec3 moveHorizontal(0.0f);
            switch (guiAnim) {
            case GUIAnimShowHide::MoveHorizontal: moveHorizontal = {screenInUnits.x, 0, 0}; break;
            case GUIAnimShowHide::MoveVertical: moveHorizontal = {0, screenInUnits.y, 0}; break;
            // For the rotations a curve value of 1 is a quarter turn away from the resting angles.
            // Zoom does not use this vector: its curve value is itself the factor, 0 being
            // invisible and 1 the resting size.
            case GUIAnimShowHide::RotateX: moveHorizontal = {90, 0, 0}; break;
            case GUIAnimShowHide::RotateY: moveHorizontal = {0, 90, 0}; break;
            case GUIAnimShowHide::RotateZ: moveHorizontal = {0, 0, 90}; break;
            default: break;
            }
            auto pose = [&](engine::RectTransform& element, size_t i, float v) {
                if (isMove)
                    element.SetLocalPosition(resting[i] + moveHorizontal * v);
                else if (isZoom)
                    element.SetLocalScale(resting[i] * v);
                else
                    element.SetLocalEulerAngles(resting[i] + moveHorizontal * v);
            };
            auto rest = [&](engine::RectTransform& element, size_t i) {
                if (isMove)
                    element.SetLocalPosition(resting[i]);
                else if (isZoom)
                    element.SetLocalScale(resting[i]);
                else
                    element.SetLocalEulerAngles(resting[i]);
            };
            // Each pose uses the time measured before the previous wait, so the first
            // pose is curve(0) and the last one is exactly the resting pose.
            while (runTime < curveTime) {
                float v = animCurve.Evaluate(runTime);
                // Each handle is looked up again at every pose, since an element may be destroyed
                // during a wait.
                for (size_t i = 0; i < listRectTrans.size(); ++i)
                    if (engine::RectTransform* element = listRectTrans[i].Get()) pose(*element, i, v);
                runTime = static_cast<float>(engine::Time::GameTime() - startTime);
                co_await engine::WaitSeconds(POSE_INTERVAL);
            }
            // A hide comes back to the resting poses as well. No wait lies between this and
            // SetActive(false) below, so the elements are at rest when the panel is next shown.
            for (size_t i = 0; i < listRectTrans.size(); ++i)
                if (engine::RectTransform* element = listRectTrans[i].Get()) rest(*element, i);
        }
    } else if (guiAnimType == GUIAnimationType::AnimationClip) {
        std::shared_ptr<engine::AnimationClip> clip = isShowing ? showAnimClip : hideAnimClip;
        if (gui->animController && clip) {
            engine::Animation& controller = *gui->animController;
            controller.clip = clip;
            controller.Play(isShowing ? SHOW_CLIP_NAME : HIDE_CLIP_NAME);
            // Waits for the clip's nominal length and does not ask the controller whether it is
            // still playing. Without a controller or a clip the end state follows at once.
            co_await engine::WaitSeconds(clip->length);
        }
    }

    if (isShowing) {
        if (HasSubscribers(onEndShowing)) onEndShowing.Invoke();
        status = GUIStatus::Showed;
        co_return;
    }
    if (HasSubscribers(onEndHidding)) onEndHidding.Invoke();
    listRectTrans.clear();
    // A looping animation does not end by itself, so the hide ends it here; idle ones ignore the
    // call.
    for (GUIAnimation* animation : guiObject->GetComponentsInChildren<GUIAnimation>()) animation->ForceEndAnim();
    // The content's Hide forwards to this handler, which is still Hiding: it does nothing.
    gui->Hide(parameter);
    guiObject->SetActive(false);
    status = GUIStatus::Hidden;
    // With another hideAction the instance is kept, and the next Show reuses it from Hidden
    // without calling Init.
    if (hideAction == GUIHideAction::Destroy) StartRoutine(DoDestroy());
}

// The status stays Hidden during the wait and turns Invalid only after the instance is destroyed,
// which makes the next Show build a new one through Init.
engine::Routine GUIHandlerBase::DoDestroy() {
    if (!guiObject) co_return;
    co_await engine::WaitSeconds(0.2);
    // The wait does not look at the status: a show during it is undone here.
    if (engine::GameObject* instance = guiObject.Get()) engine::Destroy(*instance);
    status = GUIStatus::Invalid;
}

// guiAnimType decides which settings count: Scripting reads showAnim, hideAnim and the two curves,
// AnimationClip reads the two clips, and None uses neither set. The status, the instance handles
// and the resting poses are run state and are not listed.
void GUIHandlerBase::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("guiPrefabObj", guiPrefabObj);
    v("guiName", guiName);
    v("guiCamera", guiCamera);
    v("guiAnimType", guiAnimType);
    v("showAnim", showAnim);
    v("showCurve", showCurve);
    v("hideAnim", hideAnim);
    v("hideCurve", hideCurve);
    v("showAnimClip", showAnimClip);
    v("hideAnimClip", hideAnimClip);
    v("hideAction", hideAction);
}

} // namespace Velkin::GUI
