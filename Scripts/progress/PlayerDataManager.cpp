#include "Scripts/progress/PlayerDataManager.h"


#include "Scripts/progress/PrefsUtil.h"
#include "engine/data/Log.h"
#include "engine/data/Timestamp.h"
#include "engine/data/PreferenceStore.h"

namespace Project {

namespace {

constexpr std::size_t QUOTE_CHARS = 200;  // of an unreadable value quoted in a warning

} // namespace

PlayerDataManager::PlayerDataManager(std::string key) : saveKey(std::move(key)) { Load(); }

void PlayerDataManager::Load() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    std::string text, why;
    std::optional<PlayerTransaction> record;
    std::vector<std::string> defaulted;
    if (!PrefsUtil::HasKey(saveKey)) {
        text = PrefsUtil::GetString(saveKey, "");  // stores the empty text: no record yet
    } else if (auto stored = store.GetString(saveKey)) {
        text = *stored;
        record = PlayerTransaction::FromJson(text, &why, &defaulted);
    } else {
        why = "it is not stored as text";  // a hand edit or another program's value
    }

    if (record) {
        data = *record;
        for (const auto& member : defaulted)
            engine::Log::Warning("the progress stored under \"", saveKey, "\" has no \"", member,
                                 "\"; it keeps its default. The stored text is: ",
                                 engine::ShortenForMessage(text, QUOTE_CHARS));
    } else {
        if (!why.empty()) KeepUnreadableAside(why);
        data = PlayerTransaction();
        Save();
    }
    onSave.OnNext();
}

void PlayerDataManager::KeepUnreadableAside(const std::string& why) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    std::string old = store.Describe(saveKey, QUOTE_CHARS);
    std::string base = saveKey + ".unreadable-" + engine::LocalTimestamp(), aside = base;
    for (int n = 2; store.HasKey(aside); ++n) aside = base + "-" + std::to_string(n);
    if (store.RenameKey(saveKey, aside))
        engine::Log::Warning("the progress stored under \"", saveKey, "\" cannot be read (", why, "); kept it as \"",
                             aside, "\" and starting from a fresh record. The unreadable value was: ", old);
    else
        engine::Log::Warning("the progress stored under \"", saveKey, "\" cannot be read (", why,
                             ") nor kept aside; starting from a fresh record. The unreadable value was: ", old);
}

void PlayerDataManager::Save() {
    PrefsUtil::SetString(saveKey, data.ToJson());
    onSave.OnNext();
}

void PlayerDataManager::Delete() {
    PrefsUtil::DeleteKey(saveKey);
    Load();
}

} // namespace Project
