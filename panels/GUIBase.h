#pragma once
// GUIBase: the content component of a panel, on the panel's own scene objects.
//
//   class UIWin : public Velkin::GUI::GUIBase {
//   public:
//       void OnClickNextBtn() { ...; Hide({}); }      // hides its own panel
//   protected:
//       void OnEndShowing() override { ... }           // lifecycle hooks
//   };
//
// The panel's handler binds itself to the content when it makes the panel: it sets
// `handler` and forwards its four show/hide events to the hooks. Show and Hide
// forward to that handler (they do nothing before the binding).
#include <functional>

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "panels/GUITypes.h"

namespace engine {
class Animation;
}

namespace Velkin::GUI {

class GUIHandlerBase;

class GUIBase : public engine::Behaviour {
public:
    /// The owning handler; written only by the handler's binding.
    engine::Ref<GUIHandlerBase> handler;
    /// Plays the handler's show and hide clips (clip transitions only).
    engine::Ref<engine::Animation> animController;
    bool isCheckScale = true;

    /// False before the binding, else the handler's Show.
    virtual bool Show(const GUIParameters& parameter);
    /// The handler's Hide (nothing before the binding).
    virtual void Hide(const GUIParameters& parameter);

    // Called through the handler's events.
    virtual void OnBeginShowing() {}
    virtual void OnEndShowing() {}
    virtual void OnBeginHidding() {}
    virtual void OnEndHidding() {}

    void CheckScale() {}
    /// Adds `action` as a click listener to every Button on this object and below it,
    /// inactive ones included.
    void AddActionToAllButton(const std::function<void()>& action);

    void Reflect(engine::FieldVisitor& visitor) override;
};

} // namespace Velkin::GUI
