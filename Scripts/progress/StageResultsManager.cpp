#include "Scripts/progress/StageResultsManager.h"

#include "Scripts/progress/PrefsUtil.h"
#include "Scripts/progress/UnreadableRecord.h"
#include "engine/data/PreferenceStore.h"

namespace Project {

StageResultsManager::StageResultsManager(std::string key, bool isFresh) : saveKey(std::move(key)) {
    if (isFresh) PrefsUtil::DeleteKey(saveKey);
    Load();
}

void StageResultsManager::Load() {
    data = StageResults();
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(saveKey)) return;
    std::string why;
    if (auto text = store.GetString(saveKey)) {
        if (text->empty()) return; // no results yet, as for the progress record
        if (auto record = StageResults::FromJson(*text, why)) {
            data = std::move(*record);
            return;
        }
    } else {
        why = "it is not stored as text";
    }
    // Not overwritten at once when it could not be kept aside: the next win saves over it.
    if (KeepUnreadableAside(saveKey, "the stage results", why)) Save();
}

void StageResultsManager::Save() { PrefsUtil::SetString(saveKey, data.ToJson()); }

void StageResultsManager::Delete() {
    PrefsUtil::DeleteKey(saveKey);
    data = StageResults();
}

StageResults::Change StageResultsManager::RecordWin(int stage, int stars, int coins, double seconds) {
    StageResults::Change change = data.RecordWin(stage, stars, coins, seconds);
    if (change.IsAny()) Save();
    return change;
}

} // namespace Project
