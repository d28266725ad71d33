#pragma once
// The browser build's persistent PreferenceStore: the page's localStorage.
//
// Each key is a localStorage item of the same name holding the value as text
// (a string as it is: "PlayerData" holds the record's JSON text itself), so the
// page's storage reads like the desktop store's table. The types live in one more
// item, INDEX_KEY, a JSON object {"key": "int" | "float" | "string"}; an item the
// index does not list reads as a string (a value put there by hand).
//
// localStorage is synchronous: a setter has stored the value when it returns, as
// the desktop store promises. An item whose text does not read as the type the
// index names (a hand edit, or a write cut short between item and index) is a
// string: its text is never lost behind a wrong type. A damaged index is kept aside
// under INDEX_KEY + ".corrupt-<local time>" (the desktop store's dated names, "-2"...
// on a clash) with one error line, and a fresh one is started (the items themselves
// stay: strings still read). A full or refused storage logs an error naming the
// key and IsRefusingWrites() turns true until a write lands; nothing throws. A
// storage that is full when the page opens is still read.
#include <map>
#include <memory>
#include <string>

#include "engine/data/PreferenceStore.h"

namespace engine {

class LocalStoragePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* INDEX_KEY = "tumbleline.prefs.types";

    /// Whether this page has a localStorage that can be read (not in node, not when blocked).
    static bool IsAvailable();
    /// Null when IsAvailable() is false.
    static std::unique_ptr<LocalStoragePreferenceStore> Open();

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
    bool IsPersistent() const override { return true; }

private:
    LocalStoragePreferenceStore() = default;
    void LoadIndex();
    bool SaveIndex();
    void Set(const std::string& key, PrefType type, const std::string& text);

    std::map<std::string, PrefType> types;
};

} // namespace engine
