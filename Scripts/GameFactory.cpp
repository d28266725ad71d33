/*
 * Joins creation and stage set-up, so a caller never receives a view without its context.
 */
#include "Scripts/GameFactory.h"

#include "Scripts/GameView.h"

Tessel::Core::IModel* GameFactory::Instantiate(const GameContext& context) {
    GameView* view = GameView::Create(nullptr);
    if (!view) return nullptr;
    view->SetContext(context);
    return view;
}
