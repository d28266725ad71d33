#pragma once
// The progress store: the player's record under one preference key. It loads on
// construction, hands out `data` for changes in place, and writes it back on
// Save(). OnSave fires after every Load() and every Save().
#include <memory>
#include <string>
#include <vector>

#include "Scripts/progress/PlayerTransaction.h"
#include "core/views/SimpleSubject.h"

namespace Project {

class PlayerDataManager {
public:
    virtual ~PlayerDataManager() = default;
    PlayerDataManager(const PlayerDataManager&) = delete;
    PlayerDataManager& operator=(const PlayerDataManager&) = delete;

    virtual std::string GetSaveKey() const = 0;

    /// Reads the stored record; a missing or empty one is replaced by a fresh record
    /// that is saved at once. An unreadable one (not text, not a JSON object, no
    /// usable `currentStage`) is first kept aside under "<key>.unreadable-<time>",
    /// with a warning that quotes it, so that nothing stored is lost.
    void Load();
    void Save();
    /// Removes the stored record, then loads (so a fresh record is stored).
    void Delete();

    Tessel::Core::SimpleSubject& OnSave() { return onSave; }

    PlayerTransaction data;

protected:
    /// C++ does not dispatch virtual calls from a base constructor, so the derived
    /// store passes its key here and the constructor's Load() uses it.
    explicit PlayerDataManager(std::string saveKey);

private:
    /// A readable record that lacks `defaulted` members: its text is copied aside.
    void KeepIncompleteAside(const std::string& text, const std::vector<std::string>& defaulted);

    std::string saveKey;
    Tessel::Core::SimpleSubject onSave;
};

} // namespace Project
