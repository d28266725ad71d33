#include "Scripts/progress/TestPlayerDataManager.h"

#include "Scripts/progress/PrefsUtil.h"

namespace Project {

TestPlayerDataManager::TestPlayerDataManager() : PlayerDataManager(SAVE_KEY) {
    PrefsUtil::DeleteKey(SAVE_KEY);
    Load();
}

} // namespace Project
