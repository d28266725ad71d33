#include "engine/data/sqlite/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/data/Log.h"

namespace engine {

namespace {

// Long enough to ride out a sqlite3 shell or tool holding the lock for a moment,
// short enough not to freeze a frame for long.
constexpr int BUSY_TIMEOUT_MS = 1000;

const char* const SCHEMA_SQL = "CREATE TABLE IF NOT EXISTS prefs("
                               "key TEXT PRIMARY KEY, "
                               "type TEXT NOT NULL CHECK (type IN ('int','float','string')), "
                               "value)";

bool IsBadFileCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::optional<PrefType> ParseType(const unsigned char* text) {
    if (!text) return std::nullopt;
    std::string name(reinterpret_cast<const char*>(text));
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String})
        if (name == PrefTypeName(type)) return type;
    return std::nullopt; // only possible in a table created without the CHECK
}

// The check's report spans several lines; errors must stay one line, and short.
std::string OneLine(const std::string& report) {
    constexpr size_t MAX_LENGTH = 200;
    std::string line;
    for (char c : report) {
        if (c == '\n') {
            line += "; ";
        } else {
            line += c;
        }
    }
    if (line.size() > MAX_LENGTH) line = line.substr(0, MAX_LENGTH) + "...";
    return line;
}

// The file as the path of a "file:" URI: characters with a meaning in URIs escaped.
std::string UriPath(const std::filesystem::path& file) {
    std::string path = std::filesystem::absolute(file).string(), out;
    const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Runs a statement that returns no rows we need.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that returns one text cell, e.g. a pragma.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Resets a cached statement when the scope ends, so the next use starts clean
// and bound key text is never read after the caller's string is gone.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    sqlite3_stmt* Get() const { return stmt; }

private:
    sqlite3_stmt* stmt;
};

} // namespace

struct SqlitePreferenceStore::Impl {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* selectRow = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteKey = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* renameKey = nullptr;

    ~Impl() {
        for (sqlite3_stmt* stmt : {selectRow, upsert, deleteKey, deleteAll, renameKey}) sqlite3_finalize(stmt);
        // Closing the last connection checkpoints the WAL into the main file.
        sqlite3_close_v2(db);
    }

    std::string prepareError; // why PrepareAll failed

    /// Prepares the cached statements; an SQLite code, with prepareError set on failure.
    int PrepareAll();

    int Prepare(const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    }

    void BindKey(sqlite3_stmt* stmt, const std::string& key) {
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    void ReportError(const char* what, const std::string& key, int rc) const {
        Log::Error("preference store \"", file.string(), "\": cannot ", what, " \"", key, "\": ", sqlite3_errmsg(db), " (code ",
                   rc, ")");
    }

    // Steps a write statement to completion; in autocommit mode SQLITE_DONE means committed.
    bool RunWrite(sqlite3_stmt* stmt, const char* what, const std::string& key) {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) ReportError(what, key, rc);
        return rc == SQLITE_DONE;
    }

    // Calls read(type, statement) with the row of `key` positioned; returns nullopt when missing.
    template <class T, class Read> std::optional<T> ReadRow(const std::string& key, Read read) {
        StatementUse use(selectRow);
        BindKey(selectRow, key);
        int rc = sqlite3_step(selectRow);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) {
            ReportError("read", key, rc);
            return std::nullopt;
        }
        return read(ParseType(sqlite3_column_text(selectRow, 0)), selectRow);
    }

    bool Write(const std::string& key, PrefType type, auto bindValue) {
        StatementUse use(upsert);
        BindKey(upsert, key);
        sqlite3_bind_text(upsert, 2, PrefTypeName(type), -1, SQLITE_STATIC);
        bindValue(upsert);
        return RunWrite(upsert, "save", key);
    }
};

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::Open(const std::filesystem::path& file) {
    OpenResult result;
    auto impl = std::make_unique<Impl>();
    impl->file = file;

    auto fail = [&](int rc, const std::string& why) {
        result.status = IsBadFileCode(rc) ? OpenStatus::BadFile : OpenStatus::Failed;
        result.why = why;
        return std::move(result);
    };

    int rc = sqlite3_open_v2(file.string().c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, impl->db ? sqlite3_errmsg(impl->db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(impl->db, 1);
    // Until the file proves sound, closing must leave its write-ahead log as it was,
    // so that a damaged store is moved aside complete (closing would otherwise
    // checkpoint or delete the log).
    sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(impl->db, BUSY_TIMEOUT_MS);
    if (sqlite3_db_readonly(impl->db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

    // Opening is lazy: a file that is not a database shows up on the first query.
    std::string mode;
    rc = QueryText(impl->db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(impl->db));
    if (mode == "wal") {
        // With WAL, NORMAL syncs at checkpoints only: a commit can be lost on power
        // failure or an OS crash, but never when only the process dies (the WAL
        // frames are in the OS by the time the commit returns).
        rc = Exec(impl->db, "PRAGMA synchronous=NORMAL");
    } else {
        // Some file systems cannot share memory for WAL; a rollback journal needs FULL.
        Log::Warning("preference store \"", file.string(), "\": WAL journal unavailable (mode ", mode,
                     "), using a rollback journal");
        rc = Exec(impl->db, "PRAGMA synchronous=FULL");
    }
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(impl->db));

    std::string check;
    rc = QueryText(impl->db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(impl->db));
    if (check != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + OneLine(check));

    rc = Exec(impl->db, SCHEMA_SQL);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(impl->db));

    rc = impl->PrepareAll();
    if (rc != SQLITE_OK) return fail(rc, impl->prepareError);

    sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.status = OpenStatus::Ok;
    result.store.reset(new SqlitePreferenceStore(std::move(impl)));
    return result;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::OpenReadOnly(const std::filesystem::path& file) {
    OpenResult result;
    auto fail = [&](int rc, const std::string& why) {
        result.status = IsBadFileCode(rc) ? OpenStatus::BadFile : OpenStatus::Failed;
        result.why = why;
        return std::move(result);
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return fail(SQLITE_CANTOPEN, "no database file");

    // A database in WAL mode can be read without writing only when its shared-memory
    // file exists or can be made; in a folder that cannot be written, the file is
    // read as immutable instead (a write-ahead log left there is then not seen).
    int rc = SQLITE_CANTOPEN;
    std::unique_ptr<Impl> impl;
    for (bool immutable : {false, true}) {
        impl = std::make_unique<Impl>();
        impl->file = file;
        std::string name = immutable ? "file:" + UriPath(file) + "?immutable=1" : file.string();
        int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        rc = sqlite3_open_v2(name.c_str(), &impl->db, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(impl->db, 1);
            sqlite3_busy_timeout(impl->db, BUSY_TIMEOUT_MS);
            std::string check;
            rc = QueryText(impl->db, "PRAGMA quick_check", check);
            if (rc == SQLITE_OK && check != "ok") return fail(SQLITE_CORRUPT, "quick_check: " + OneLine(check));
            if (rc == SQLITE_OK) rc = impl->PrepareAll();
        }
        if (rc == SQLITE_OK) break;
        if (IsBadFileCode(rc)) return fail(rc, impl->db ? sqlite3_errmsg(impl->db) : sqlite3_errstr(rc));
    }
    if (rc != SQLITE_OK) {
        std::string why =
            impl->prepareError.empty() ? (impl->db ? sqlite3_errmsg(impl->db) : sqlite3_errstr(rc)) : impl->prepareError;
        return fail(rc, why);
    }
    result.status = OpenStatus::Ok;
    result.store.reset(new SqlitePreferenceStore(std::move(impl)));
    return result;
}

int SqlitePreferenceStore::Impl::PrepareAll() {
    struct {
        const char* sql;
        sqlite3_stmt** stmt;
    } statements[] = {
        {"SELECT type, value FROM prefs WHERE key = ?1", &selectRow},
        {"INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
         &upsert},
        {"DELETE FROM prefs WHERE key = ?1", &deleteKey},
        {"DELETE FROM prefs", &deleteAll},
        {"UPDATE prefs SET key = ?2 WHERE key = ?1 AND NOT EXISTS (SELECT 1 FROM prefs WHERE key = ?2)", &renameKey},
    };
    for (auto& statement : statements) {
        int rc = Prepare(statement.sql, statement.stmt);
        if (rc != SQLITE_OK) {
            // A prefs table of some other shape: the file is not ours to use.
            prepareError = std::string("unexpected prefs table: ") + sqlite3_errmsg(db);
            return rc == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
        }
    }
    return SQLITE_OK;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
SqlitePreferenceStore::~SqlitePreferenceStore() = default;

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    return impl->ReadRow<bool>(key, [](auto, sqlite3_stmt*) { return true; }).has_value();
}

std::optional<PrefType> SqlitePreferenceStore::TypeOf(const std::string& key) const {
    return impl->ReadRow<PrefType>(key, [](std::optional<PrefType> type, sqlite3_stmt*) { return type; });
}

std::optional<int> SqlitePreferenceStore::GetInt(const std::string& key) const {
    return impl->ReadRow<int>(key, [](std::optional<PrefType> type, sqlite3_stmt* stmt) -> std::optional<int> {
        if (type != PrefType::Int || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return std::nullopt;
        sqlite3_int64 value = sqlite3_column_int64(stmt, 1);
        if (value < INT_MIN || value > INT_MAX) return std::nullopt;
        return static_cast<int>(value);
    });
}

std::optional<float> SqlitePreferenceStore::GetFloat(const std::string& key) const {
    return impl->ReadRow<float>(key, [](std::optional<PrefType> type, sqlite3_stmt* stmt) -> std::optional<float> {
        if (type != PrefType::Float || sqlite3_column_type(stmt, 1) != SQLITE_FLOAT) return std::nullopt;
        double value = sqlite3_column_double(stmt, 1);
        // Converting a finite double beyond the float range is undefined behaviour.
        if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return std::nullopt;
        return static_cast<float>(value);
    });
}

std::optional<std::string> SqlitePreferenceStore::GetString(const std::string& key) const {
    return impl->ReadRow<std::string>(key, [](std::optional<PrefType> type, sqlite3_stmt* stmt) -> std::optional<std::string> {
        if (type != PrefType::String || sqlite3_column_type(stmt, 1) != SQLITE_TEXT) return std::nullopt;
        const unsigned char* text = sqlite3_column_text(stmt, 1);
        int bytes = sqlite3_column_bytes(stmt, 1);
        return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
    });
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    NoteWrite(impl->Write(key, PrefType::Int, [value](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 3, value); }));
}

void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    NoteWrite(impl->Write(key, PrefType::Float, [value](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 3, value); }));
}

void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    NoteWrite(impl->Write(key, PrefType::String, [&value](sqlite3_stmt* stmt) {
        sqlite3_bind_text64(stmt, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    }));
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    StatementUse use(impl->deleteKey);
    impl->BindKey(impl->deleteKey, key);
    NoteWrite(impl->RunWrite(impl->deleteKey, "delete", key));
}

bool SqlitePreferenceStore::RenameKey(const std::string& from, const std::string& to) {
    if (from == to) return false;
    StatementUse use(impl->renameKey);
    impl->BindKey(impl->renameKey, from);
    sqlite3_bind_text64(impl->renameKey, 2, to.data(), to.size(), SQLITE_STATIC, SQLITE_UTF8);
    int rc = sqlite3_step(impl->renameKey);
    if (rc != SQLITE_DONE) {
        impl->ReportError("rename", from, rc);
        return false;
    }
    return sqlite3_changes(impl->db) == 1;
}

std::string SqlitePreferenceStore::Describe(const std::string& key, std::size_t maxChars) const {
    auto described = impl->ReadRow<std::string>(key, [&](std::optional<PrefType> type, sqlite3_stmt* stmt) {
        int storage = sqlite3_column_type(stmt, 1);
        std::string value;
        switch (storage) {
        case SQLITE_INTEGER: value = std::to_string(sqlite3_column_int64(stmt, 1)); break;
        case SQLITE_FLOAT: value = std::to_string(sqlite3_column_double(stmt, 1)); break;
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            value = '"';
            value += ShortenForMessage(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 1))), maxChars);
            value += '"';
            break;
        }
        case SQLITE_BLOB: value = "a BLOB of " + std::to_string(sqlite3_column_bytes(stmt, 1)) + " bytes"; break;
        default: value = "NULL"; break;
        }
        const int matching[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT};
        if (type && matching[static_cast<int>(*type)] == storage) return std::string(PrefTypeName(*type)) + " " + value;
        const unsigned char* typeText = sqlite3_column_text(stmt, 0);
        return "a row of type " + std::string(typeText ? reinterpret_cast<const char*>(typeText) : "NULL") + " holding " + value;
    });
    return described.value_or("");
}

void SqlitePreferenceStore::DeleteAll() {
    StatementUse use(impl->deleteAll);
    NoteWrite(impl->RunWrite(impl->deleteAll, "delete", "all keys"));
}

} // namespace engine
