#pragma once
// A store read from a place that cannot be written (a read-only data folder):
// every value stored there reads as stored; changes are kept in memory for the
// rest of the session and never reach the file.
//
//   auto opened = SqlitePreferenceStore::OpenReadOnly(file);
//   if (opened.store) store = std::make_unique<ReadOnlyPreferenceStore>(std::move(opened.store));
#include <memory>
#include <set>

#include "engine/data/MemoryPreferenceStore.h"

namespace engine {

class ReadOnlyPreferenceStore final : public PreferenceStore {
public:
    explicit ReadOnlyPreferenceStore(std::unique_ptr<PreferenceStore> stored);

    bool HasKey(const std::string& key) const override;
    std::optional<PrefType> TypeOf(const std::string& key) const override;
    std::optional<int> GetInt(const std::string& key) const override;
    std::optional<float> GetFloat(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::string Describe(const std::string& key, std::size_t maxChars = 200) const override;
    /// Nothing changed here survives the process.
    bool IsPersistent() const override { return false; }

private:
    /// Whether `key` still reads from the stored values (not changed or deleted since).
    bool ReadsStored(const std::string& key) const;
    /// A key about to change: later reads come from memory only.
    void Shadow(const std::string& key);

    std::unique_ptr<PreferenceStore> stored;
    MemoryPreferenceStore changes;
    std::set<std::string> shadowed; // keys changed or deleted this session
    bool isAllDeleted = false;
};

} // namespace engine
