#pragma once
// GameScreenView: a screen view with a coin text, fed by an observable coin count.
//
//   GameScreenView* view = GameScreenView::Create();   // into slot 3 of the screen canvas
//   view->UpdateCoin(gameView->coin);                  // shows "x0" now, then every change
//
// The subscription ends when the view's object is destroyed. The game's own flow
// shows the coins on the in-game panel instead and does not make this view.
#include "core/views/AbstractView.h"
#include "engine/object/Ref.h"
#include "engine/rx/ReactiveProperty.h"

namespace engine {
class Text;
}

class GameScreenView : public Tessel::Core::AbstractView {
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Game/GameScreenView";
    static constexpr int SCREEN_SLOT = 3;

    engine::Ref<engine::Text> textCoin;

    /// Loads TEMPLATE_PATH into SCREEN_SLOT of the shared screen canvas (made when
    /// absent). Throws std::runtime_error naming the path when the template is missing,
    /// or when it carries no GameScreenView.
    static GameScreenView* Create();

    /// Shows "x" + the property's value, at once and at every change.
    void UpdateCoin(engine::rx::ReactiveProperty<int>& coin);

    void Reflect(engine::FieldVisitor& visitor) override;
};
