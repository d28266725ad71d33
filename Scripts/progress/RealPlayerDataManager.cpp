#include "Scripts/progress/RealPlayerDataManager.h"

namespace Project {

std::shared_ptr<RealPlayerDataManager> RealPlayerDataManager::Instance() {
    auto store = std::make_shared<RealPlayerDataManager>();
    store->Load();
    return store;
}

} // namespace Project
