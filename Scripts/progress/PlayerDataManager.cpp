#include "Scripts/progress/PlayerDataManager.h"

#include "Scripts/progress/PrefsUtil.h"
#include "engine/data/Log.h"

namespace Project {

namespace {
std::string Shorten(const std::string& text) { return text.size() <= 200 ? text : text.substr(0, 200) + "..."; }
} // namespace

PlayerDataManager::PlayerDataManager(std::string key) : saveKey(std::move(key)) { Load(); }

void PlayerDataManager::Load() {
    std::string text = PrefsUtil::GetString(saveKey, "");
    std::string why;
    auto record = PlayerTransaction::FromJson(text, &why);
    if (!record) {
        if (!why.empty())
            engine::Log::Warning("the progress stored under \"", saveKey, "\" cannot be read (", why,
                                 "); starting from a fresh record. The unreadable text was: ", Shorten(text));
        data = PlayerTransaction();
        Save();
    } else {
        data = *record;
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
