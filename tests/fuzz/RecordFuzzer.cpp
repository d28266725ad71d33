// The stored records: any text under the progress key, and the same text under the
// best results' key, read by their stores as the game does at start-up. Properties
// checked on every input:
// - whatever the text, the progress store ends with a readable record of stage 1 or
//   more, and the results store with entries a win can write, in stage order;
// - a record that reads back is written and read again to the same record;
// - text that cannot be used is kept aside unchanged under the key the warning names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/progress/RealPlayerDataManager.h"
#include "Scripts/progress/StageResultsManager.h"
#include "engine/data/Log.h"
#include "engine/data/MemoryPreferenceStore.h"
#include "engine/data/PreferenceStore.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

/// An in-memory store that remembers where renamed values went.
class RenameWatchingStore final : public engine::PreferenceStore {
public:
    bool HasKey(const std::string& key) const override { return values.HasKey(key); }
    std::optional<engine::PrefType> TypeOf(const std::string& key) const override { return values.TypeOf(key); }
    std::optional<int> GetInt(const std::string& key) const override { return values.GetInt(key); }
    std::optional<float> GetFloat(const std::string& key) const override { return values.GetFloat(key); }
    std::optional<std::string> GetString(const std::string& key) const override { return values.GetString(key); }
    void SetInt(const std::string& key, int value) override { values.SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { values.SetFloat(key, value); }
    void SetString(const std::string& key, const std::string& value) override { values.SetString(key, value); }
    void DeleteKey(const std::string& key) override { values.DeleteKey(key); }
    void DeleteAll() override { values.DeleteAll(); }
    bool RenameKey(const std::string& from, const std::string& to) override {
        bool isRenamed = values.RenameKey(from, to);
        if (isRenamed) renamedTo.push_back(to);
        return isRenamed;
    }
    bool IsPersistent() const override { return false; }

    std::vector<std::string> renamedTo;

private:
    engine::MemoryPreferenceStore values;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // TUMBLE_FUZZ_LOG=1 shows the store's messages.
    engine::Log::SetTerminalEnabled(std::getenv("TUMBLE_FUZZ_LOG") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string why;
    std::vector<std::string> defaulted;
    auto record = Project::PlayerTransaction::FromJson(text, defaulted, why);
    if (record) {
        Require(record->currentStage >= 1);
        auto again = Project::PlayerTransaction::FromJson(record->ToJson(), why);
        Require(again && again->currentStage == record->currentStage && again->numberOfCoins == record->numberOfCoins);
    } else {
        Require(!why.empty());
    }

    auto watched = std::make_unique<RenameWatchingStore>();
    RenameWatchingStore& prefs = *watched;
    engine::PreferenceStore::Install(std::move(watched));
    prefs.SetString(Project::RealPlayerDataManager::SAVE_KEY, text);
    Project::RealPlayerDataManager store;
    Require(store.data.currentStage >= 1);
    auto stored = prefs.GetString(Project::RealPlayerDataManager::SAVE_KEY);
    Require(stored && Project::PlayerTransaction::FromJson(*stored, why).has_value());
    if (!record) { // an empty text included: a stored record that says nothing
        Require(prefs.renamedTo.size() == 1);
        Require(prefs.renamedTo[0].rfind("PlayerData.unreadable-", 0) == 0);
        Require(prefs.GetString(prefs.renamedTo[0]) == text);
    } else {
        Require(prefs.renamedTo.empty());
    }

    why.clear();
    auto results = Project::StageResults::FromJson(text, why);
    auto isValid = [](const Project::StageResults& r) {
        for (size_t i = 0; i < r.stages.size(); ++i) {
            const Project::StageResult& e = r.stages[i];
            if (e.stage < 1 || e.stars < 1 || e.stars > 3 || e.coins < 0 || !(e.time >= 0)) return false;
            if (i > 0 && r.stages[i - 1].stage >= e.stage) return false;
        }
        return true;
    };
    if (results) {
        Require(isValid(*results));
        auto again = Project::StageResults::FromJson(results->ToJson(), why);
        Require(again && again->ToJson() == results->ToJson());
    } else {
        Require(!why.empty());
    }
    prefs.renamedTo.clear();
    prefs.SetString(Project::StageResultsManager::SAVE_KEY, text);
    Project::StageResultsManager resultsStore(Project::StageResultsManager::SAVE_KEY);
    Require(isValid(resultsStore.data));
    if (!results && !text.empty()) {
        Require(prefs.renamedTo.size() == 1);
        Require(prefs.renamedTo[0].rfind("StageResults.unreadable-", 0) == 0);
        Require(prefs.GetString(prefs.renamedTo[0]) == text);
        auto fresh = prefs.GetString(Project::StageResultsManager::SAVE_KEY);
        Require(fresh && Project::StageResults::FromJson(*fresh, why).has_value());
    } else {
        Require(prefs.renamedTo.empty());
    }
    engine::PreferenceStore::ResetForTests();
    return 0;
}
