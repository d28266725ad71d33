#include "Scripts/progress/PlayerDataManager.h"


#include "Scripts/progress/PrefsUtil.h"
#include "Scripts/progress/UnreadableRecord.h"
#include "engine/data/Log.h"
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
        if (!why.empty()) KeepUnreadableAside(saveKey, "the progress", why);
        data = PlayerTransaction();
        Save();
    }
    onSave.OnNext();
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
