#pragma once
// A PreferenceStore that lives in memory only: the fallback when no data
// directory can be used, and the default store of tests and tools.
//
//   engine::MemoryPreferenceStore prefs;
//   prefs.SetString("PlayerData", "{}");
#include <map>
#include <string>
#include <variant>

#include "engine/data/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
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
    bool RenameKey(const std::string& from, const std::string& to) override;
    bool IsPersistent() const override { return false; }

private:
    // Alternative order matches PrefType.
    using Value = std::variant<int, float, std::string>;
    template <class T> std::optional<T> Get(const std::string& key) const;
    std::map<std::string, Value> values;
};

} // namespace engine
