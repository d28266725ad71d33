#include "Scripts/progress/PlayerDataManagerReference.h"

#include "Scripts/progress/TestPlayerDataManager.h"
#include "Scripts/progress/RealPlayerDataManager.h"

namespace Project {

namespace {
thread_local std::shared_ptr<PlayerDataManager> instance;
thread_local std::shared_ptr<StageResultsManager> stageResults;
} // namespace

void PlayerDataManagerReference::StartRealMode() {
    instance = std::make_shared<RealPlayerDataManager>();
    stageResults = std::make_shared<StageResultsManager>(StageResultsManager::SAVE_KEY);
}

std::shared_ptr<PlayerDataManager> PlayerDataManagerReference::GetInstance() {
    if (!instance) {
        instance = std::make_shared<TestPlayerDataManager>();
        stageResults = std::make_shared<StageResultsManager>(StageResultsManager::TEST_SAVE_KEY, true);
    }
    return instance;
}

std::shared_ptr<StageResultsManager> PlayerDataManagerReference::GetStageResults() {
    if (!instance) GetInstance(); // the two are always set together
    return stageResults;
}

void PlayerDataManagerReference::ResetForTests() {
    instance.reset();
    stageResults.reset();
}

} // namespace Project
