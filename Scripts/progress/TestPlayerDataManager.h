#pragma once
// The store used when the game runs without the boot, under "TestSaveData".
#include <memory>

#include "Scripts/progress/PlayerDataManager.h"

namespace Project {

class TestPlayerDataManager final : public PlayerDataManager {
public:
    static inline const char* SAVE_KEY = "TestSaveData";
    /// Always starts from a fresh record: the stored test record is reset.
    TestPlayerDataManager();
    std::string GetSaveKey() const override { return SAVE_KEY; }
};

} // namespace Project
