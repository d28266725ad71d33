#pragma once
#include <memory>

#include "Scripts/progress/PlayerDataManager.h"

namespace Project {

/// Holds the one store the game uses.
class PlayerDataManagerReference {
public:
    PlayerDataManagerReference() = delete;
    /// The shared store becomes a new real store (which loads at once).
    static void StartRealMode();
    /// The shared store; a test store when none was set.
    static std::shared_ptr<PlayerDataManager> GetInstance();
    static void ResetForTests();
};

} // namespace Project
