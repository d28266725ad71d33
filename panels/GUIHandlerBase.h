#pragma once
// GUIHandlerBase: owns one panel. The panel manager holds the handlers in index
// order; game code reaches them through GUIManager (ShowGUI, HideGUI, GetGUI).
//
//   {"type": "UIWinHandler", "guiPrefabObj": {"asset": "Prefabs/GUI/UIWin"},
//    "guiAnimType": 2, "showAnim": 6, "showCurve": {"keys": [[0, 0], [0.3, 1]]},
//    "hideAnim": 6, "hideCurve": {"keys": [[0, 1], [0.2, 0]]}, "hideAction": 0}
//
// On the first Show the handler instantiates its template under the root object
// "GUIRoot", binds itself to the panel's GUIBase, finds its Canvas and records the
// resting pose of the canvas's direct UI children. Shows and hides then move the
// status machine Invalid → Ready → Showing → Showed → Hiding → Hidden (a show
// during a hide reverses it) and run the transition routine: at once, a clip of
// the content's clip-playing Animation, or a scripted move, turn or zoom of the canvas's
// children along the show or hide curve. Each routine's first step runs inside
// the Show or Hide call; later steps every 0.02 s of game time.
//
// Failures while making a panel are caught and logged ("Error:..." and
// "Init GUI panel - Init <Handler>Exception - ..."); the panel then stays unmade
// and Show reports "Invalid status!".
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "panels/GUIBase.h"
#include "panels/GUITypes.h"

namespace engine {
class AnimationClip;
class Camera;
class Canvas;
class Prefab;
} // namespace engine

namespace Velkin::GUI {

class GUIHandlerBase : public engine::Behaviour {
public:
    // Set in the manager's template.
    std::shared_ptr<engine::Prefab> guiPrefabObj;
    std::string guiName;
    engine::Ref<engine::Camera> guiCamera;
    GUIAnimationType guiAnimType = GUIAnimationType::None;
    GUIAnimShowHide showAnim = GUIAnimShowHide::Direct;
    engine::AnimationCurve showCurve;
    GUIAnimShowHide hideAnim = GUIAnimShowHide::Direct;
    engine::AnimationCurve hideCurve;
    std::shared_ptr<engine::AnimationClip> showAnimClip;
    std::shared_ptr<engine::AnimationClip> hideAnimClip;
    GUIHideAction hideAction = GUIHideAction::Disable;

    // State.
    GUIStatus status = GUIStatus::Invalid;
    engine::Ref<engine::GameObject> guiObject; ///< the panel instance; null until the first show
    engine::Ref<GUIBase> gui;
    engine::Ref<engine::Canvas> guiCanvas;
    engine::Ref<engine::GameObject> rootGUI;
    std::optional<engine::RoutineHandle> showingGUI; ///< the last show routine started
    std::optional<engine::RoutineHandle> hiddingGUI; ///< the last hide routine started
    /// Resting local pose of the canvas's direct UI children, in child order.
    std::vector<glm::vec3> oPosition, oEulerAngles, oScale;

    engine::Event<> onBeginShowing, onEndShowing, onBeginHidding, onEndHidding;

    /// The content as T; null before the panel is made. Throws std::logic_error when
    /// the content is not a T.
    template <class T> T* GetGUI() const {
        GUIBase* content = gui.Get();
        if (!content) return nullptr;
        T* typed = dynamic_cast<T*>(content);
        if (!typed) ThrowInvalidCast(*content);
        return typed;
    }

    /// Makes the panel instance under "GUIRoot" and binds its content; null (and
    /// "Error:" + the failure logged) when that fails.
    virtual engine::GameObject* InitExc();
    /// One-time set-up (see the top of this file). False only when a failure was
    /// caught; judge success by `status`.
    bool Init();
    virtual bool Show(const GUIParameters& parameter);
    virtual void Hide(const GUIParameters& parameter);

    /// The show (isShowing) or hide transition, not yet started.
    engine::Routine RunGUIAnimation(bool isShowing, GUIAnimShowHide guiAnim, engine::AnimationCurve animCurve,
                                    GUIParameters parameter);
    /// Waits 0.2 s of game time, then destroys the panel instance and returns to Invalid.
    engine::Routine DoDestroy();
    /// Showed, and the panel instance still exists.
    bool IsShowed() const { return status == GUIStatus::Showed && guiObject; }

    void Reflect(engine::FieldVisitor& visitor) override;

protected:
    /// Binds again to an existing content (the handler was disabled and enabled).
    void OnEnable() override;

private:
    void BindContent();
    void ForgetLostPanel();
    [[noreturn]] static void ThrowInvalidCast(const GUIBase& content);
};

} // namespace Velkin::GUI
