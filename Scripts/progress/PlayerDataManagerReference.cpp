#include "Scripts/progress/PlayerDataManagerReference.h"

#include "Scripts/progress/TestPlayerDataManager.h"
#include "Scripts/progress/RealPlayerDataManager.h"

namespace Project {

namespace {
thread_local std::shared_ptr<PlayerDataManager> instance;
}

void PlayerDataManagerReference::StartRealMode() { instance = std::make_shared<RealPlayerDataManager>(); }

std::shared_ptr<PlayerDataManager> PlayerDataManagerReference::GetInstance() {
    if (!instance) instance = std::make_shared<TestPlayerDataManager>();
    return instance;
}

void PlayerDataManagerReference::ResetForTests() { instance.reset(); }

} // namespace Project
