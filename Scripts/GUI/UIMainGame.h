#pragma once
// UIMainGame: the in-game panel: the coin count of the current attempt, the
// reset button and the button that opens the stage map. The game view calls
// UpdateCoin on every collected coin; the buttons' clicks are bound to
// OnClickResetAll and OnClickStageMap in the panel's template.
#include "engine/object/Ref.h"
#include "panels/GUIBase.h"

namespace engine {
class Text;
}

class UIMainGame : public Velkin::GUI::GUIBase {
public:
    engine::Ref<engine::Text> textCoin;

    /// Shows "x" followed by `coin` ("x12").
    void UpdateCoin(int coin);
    /// Restarts the current attempt (GameView::Instance()).
    void OnClickResetAll();
    /// Opens the stage map (the main-menu panel).
    void OnClickStageMap();

    void Reflect(engine::FieldVisitor& visitor) override;
};
