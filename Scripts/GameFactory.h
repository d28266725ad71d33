#pragma once
// Makes the game view for a stage.
#include "Scripts/GameContext.h"
#include "core/views/IModel.h"

class GameFactory {
public:
    GameFactory() = delete;
    /// A game view (a scene root) set up for `context`; null when its template is missing.
    static Tessel::Core::IModel* Instantiate(const GameContext& context);
};
