#pragma once
// GameScreenView: a screen view with a coin text, fed by an observable coin count.
//
//   view->UpdateCoin(gameView->coin);   // shows "x0" now, then every change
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
    engine::Ref<engine::Text> textCoin;

    /// Shows "x" + the property's value, at once and at every change.
    void UpdateCoin(engine::rx::ReactiveProperty<int>& coin);

    void Reflect(engine::FieldVisitor& visitor) override;
};
