#pragma once
// UIFail: the fail panel. Under its title it names what ended the attempt
// ("STUCK", "FELL OFF", "OUT OF TIME"); its button's click (bound in the template)
// replays the stage and hides the panel.
#include <string>

#include "Scripts/GameView.h"
#include "engine/object/Ref.h"
#include "panels/GUIBase.h"

namespace engine {
class Text;
}

class UIFail : public Velkin::GUI::GUIBase {
public:
    /// The words the panel shows for how an attempt failed; empty for a win or no end.
    static std::string ReasonText(GameView::EndReason reason);

    void OnClickNextBtn();
    void ShowReason(GameView::EndReason reason);

    void Reflect(engine::FieldVisitor& visitor) override;

    // Fields set by the template.
    engine::Ref<engine::Text> reason;

protected:
    /// Reads how the attempt that just failed ended.
    void OnBeginShowing() override;
};
