#pragma once
// UIMainGame: the in-game panel: the coin count of the current attempt and the
// reset button. The game view calls UpdateCoin on every collected coin; the
// reset button's click is bound to OnClickResetAll in the panel's template.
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

    void Reflect(engine::FieldVisitor& visitor) override;
};
