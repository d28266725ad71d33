#include "engine/data/MemoryPreferenceStore.h"

namespace engine {

template <class T> std::optional<T> MemoryPreferenceStore::Get(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

std::optional<PrefType> MemoryPreferenceStore::TypeOf(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return static_cast<PrefType>(it->second.index());
}

std::optional<int> MemoryPreferenceStore::GetInt(const std::string& key) const { return Get<int>(key); }
std::optional<float> MemoryPreferenceStore::GetFloat(const std::string& key) const { return Get<float>(key); }
std::optional<std::string> MemoryPreferenceStore::GetString(const std::string& key) const { return Get<std::string>(key); }

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { values[key] = value; }
void MemoryPreferenceStore::SetFloat(const std::string& key, float value) { values[key] = value; }
void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { values[key] = value; }
void MemoryPreferenceStore::DeleteKey(const std::string& key) { values.erase(key); }
void MemoryPreferenceStore::DeleteAll() { values.clear(); }

bool MemoryPreferenceStore::RenameKey(const std::string& from, const std::string& to) {
    auto it = values.find(from);
    if (it == values.end() || values.count(to)) return false;
    values.emplace(to, std::move(it->second));
    values.erase(it);
    return true;
}

} // namespace engine
