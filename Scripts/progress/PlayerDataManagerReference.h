#pragma once
#include <memory>

#include "Scripts/progress/PlayerDataManager.h"
#include "Scripts/progress/StageResultsManager.h"

namespace Project {

/// Holds the one store the game uses, and the store of best results that goes
/// with it: the game's with the real store, a fresh test one with the test store.
class PlayerDataManagerReference {
public:
    PlayerDataManagerReference() = delete;
    /// The shared store becomes a new real store (which loads at once).
    static void StartRealMode();
    /// The shared store; a test store when none was set.
    static std::shared_ptr<PlayerDataManager> GetInstance();
    /// The best results beside the shared store (made with it when none was set).
    static std::shared_ptr<StageResultsManager> GetStageResults();
    static void ResetForTests();
};

} // namespace Project
