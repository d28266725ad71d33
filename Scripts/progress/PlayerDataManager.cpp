#include "Scripts/progress/PlayerDataManager.h"

#include "Scripts/progress/PrefsUtil.h"
#include "Scripts/progress/UnreadableRecord.h"
#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/Timestamp.h"

namespace Project {

namespace {

constexpr std::size_t QUOTE_CHARS = 200; // of an unreadable value quoted in a warning

} // namespace

PlayerDataManager::PlayerDataManager(std::string key) : saveKey(std::move(key)) { Load(); }

void PlayerDataManager::Load() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    std::string text, why;
    std::optional<PlayerTransaction> record;
    std::vector<std::string> defaulted;
    if (!PrefsUtil::HasKey(saveKey)) {
        text = PrefsUtil::GetString(saveKey, ""); // stores the empty text: no record yet
    } else if (auto stored = store.GetString(saveKey)) {
        text = *stored;
        record = PlayerTransaction::FromJson(text, defaulted, why);
        if (text.empty()) why = "the stored text is empty";
    } else {
        why = "it is not stored as text"; // a hand edit or another program's value
    }

    if (record) {
        data = *record;
        if (!defaulted.empty()) KeepIncompleteAside(text, defaulted);
    } else {
        // An unreadable value that could not be kept aside is not overwritten at once:
        // the fresh record is saved over it only when there is progress to save.
        bool isOutOfTheWay = why.empty() || KeepUnreadableAside(saveKey, "the progress", why);
        data = PlayerTransaction();
        if (isOutOfTheWay) Save();
    }
    onSave.OnNext();
}

void PlayerDataManager::KeepIncompleteAside(const std::string& text, const std::vector<std::string>& defaulted) {
    // The record plays on with its stage, but the next save rewrites the text: what
    // stood in place of the missing members (a misspelt name, say) is kept first.
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    std::string members;
    for (const auto& member : defaulted) members += (members.empty() ? "\"" : ", \"") + member + "\"";
    std::string base = saveKey + ".unreadable-" + engine::LocalTimestamp(), aside = base;
    for (int n = 2; store.HasKey(aside); ++n) aside = base + "-" + std::to_string(n);
    store.SetString(aside, text);
    bool isKept = store.GetString(aside) == text; // a full or read-only store keeps nothing
    engine::Log::Warning("the progress stored under \"", saveKey, "\" has no ", members, "; it keeps its default",
                         isKept ? "; the stored text is kept as \"" + aside + "\""
                                : std::string(" (the stored text could not be kept aside)"),
                         ". The stored text is: ", engine::ShortenForMessage(text, QUOTE_CHARS));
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
