#include "engine/data/ReadOnlyPreferenceStore.h"

namespace engine {

ReadOnlyPreferenceStore::ReadOnlyPreferenceStore(std::unique_ptr<PreferenceStore> stored) : stored(std::move(stored)) {}

bool ReadOnlyPreferenceStore::ReadsStored(const std::string& key) const { return !isAllDeleted && shadowed.count(key) == 0; }

void ReadOnlyPreferenceStore::Shadow(const std::string& key) { shadowed.insert(key); }

bool ReadOnlyPreferenceStore::HasKey(const std::string& key) const {
    return ReadsStored(key) ? stored->HasKey(key) : changes.HasKey(key);
}

std::optional<PrefType> ReadOnlyPreferenceStore::TypeOf(const std::string& key) const {
    return ReadsStored(key) ? stored->TypeOf(key) : changes.TypeOf(key);
}

std::optional<int> ReadOnlyPreferenceStore::GetInt(const std::string& key) const {
    return ReadsStored(key) ? stored->GetInt(key) : changes.GetInt(key);
}

std::optional<float> ReadOnlyPreferenceStore::GetFloat(const std::string& key) const {
    return ReadsStored(key) ? stored->GetFloat(key) : changes.GetFloat(key);
}

std::optional<std::string> ReadOnlyPreferenceStore::GetString(const std::string& key) const {
    return ReadsStored(key) ? stored->GetString(key) : changes.GetString(key);
}

std::string ReadOnlyPreferenceStore::Describe(const std::string& key, std::size_t maxChars) const {
    return ReadsStored(key) ? stored->Describe(key, maxChars) : changes.Describe(key, maxChars);
}

void ReadOnlyPreferenceStore::SetInt(const std::string& key, int value) {
    Shadow(key);
    changes.SetInt(key, value);
    NoteWrite(false); // kept in memory: the folder cannot be written
}

void ReadOnlyPreferenceStore::SetFloat(const std::string& key, float value) {
    Shadow(key);
    changes.SetFloat(key, value);
    NoteWrite(false); // kept in memory: the folder cannot be written
}

void ReadOnlyPreferenceStore::SetString(const std::string& key, const std::string& value) {
    Shadow(key);
    changes.SetString(key, value);
    NoteWrite(false); // kept in memory: the folder cannot be written
}

void ReadOnlyPreferenceStore::DeleteKey(const std::string& key) {
    Shadow(key);
    changes.DeleteKey(key);
    NoteWrite(false); // kept in memory: the folder cannot be written
}

void ReadOnlyPreferenceStore::DeleteAll() {
    isAllDeleted = true;
    changes.DeleteAll();
    NoteWrite(false); // kept in memory: the folder cannot be written
}

} // namespace engine
