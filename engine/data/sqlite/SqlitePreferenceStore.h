#pragma once
// The persistent PreferenceStore: one SQLite database file, one table
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value)
// that players and tools may inspect or edit with the sqlite3 shell.
//
// The game does not open it directly; OpenPreferenceStore(dataDir) does, and
// handles damaged files and unusable folders. Tools and tests may call Open:
//
//   auto result = engine::SqlitePreferenceStore::Open(dir / engine::SqlitePreferenceStore::FILE_NAME);
//   if (result.status == engine::SqlitePreferenceStore::OpenStatus::Ok) use(*result.store);
//
// Every setter and delete is its own committed transaction when it returns.
// Values are stored as INTEGER, REAL or TEXT. A row whose stored value does not
// match its type column (a hand edit) reads as nullopt from the typed getter.
// A NaN float cannot be stored by SQLite: it is saved as NULL and reads back as nullopt.
// Errors after opening (disk full, a locked file) are logged; they never throw.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/data/PreferenceStore.h"

namespace engine {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "prefs.db";

    enum class OpenStatus {
        Ok,
        BadFile, // corrupt, not a database, or a database without a usable prefs table
        Failed,  // could not open or write (permissions, missing folder, I/O error)
    };
    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store; // set only when status is Ok
        OpenStatus status = OpenStatus::Failed;
        std::string why; // SQLite's reason when not Ok
    };

    /// Opens or creates the database `file` (its folder must exist). Logs nothing.
    static OpenResult Open(const std::filesystem::path& file);
    /// Opens an existing database `file` for reading only, for a file or folder that
    /// cannot be written; every setter then fails (and logs), so callers wrap the
    /// store in a ReadOnlyPreferenceStore. Logs nothing.
    static OpenResult OpenReadOnly(const std::filesystem::path& file);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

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
    std::string Describe(const std::string& key, std::size_t maxChars = 200) const override;
    bool IsPersistent() const override { return true; }

private:
    struct Impl;
    explicit SqlitePreferenceStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace engine
