#include "Scripts/TestPlayerDataManager.h"

#include "Scripts/PrefsUtil.h"

namespace Project {

TestPlayerDataManager::TestPlayerDataManager() : PlayerDataManager(SAVE_KEY) {
    PrefsUtil::DeleteKey(SAVE_KEY);
    Load();
}

} // namespace Project
