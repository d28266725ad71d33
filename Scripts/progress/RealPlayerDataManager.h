#pragma once
// The store of the real game, under "PlayerData".
#include <memory>

#include "Scripts/progress/PlayerDataManager.h"

namespace Project {

class RealPlayerDataManager final : public PlayerDataManager {
public:
    static inline const char* SAVE_KEY = "PlayerData";
    RealPlayerDataManager() : PlayerDataManager(SAVE_KEY) {}
    std::string GetSaveKey() const override { return SAVE_KEY; }
    /// A new real store on which Load() ran once more after construction.
    static std::shared_ptr<RealPlayerDataManager> Instance();
};

} // namespace Project
