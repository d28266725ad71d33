#include "engine/data/sqlite/SqlitePreferenceStore.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include "engine/data/Log.h"
#include "engine/data/PreferenceStoreFactory.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// A second connection, as the sqlite3 shell or a tool would open the file.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 1000);
    }
    ~RawDatabase() { sqlite3_close(db); }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
        sqlite3_free(error);
    }
    std::string Text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db = nullptr;
};

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<PreferenceStore> Open() {
        auto store = OpenPreferenceStore(scratch.Path());
        EXPECT_TRUE(store->IsPersistent());
        return store;
    }
    std::filesystem::path File() const { return scratch / SqlitePreferenceStore::FILE_NAME; }

    ::testsupport::TempDir scratch;
    ScopedLogCapture capture;
};

// Rows listed as key:type:storage-class, in key order.
const char* const ROWS_SQL =
    "SELECT group_concat(key || ':' || type || ':' || typeof(value), ' ') FROM (SELECT * FROM prefs ORDER BY key)";

TEST_F(SqlitePreferenceStoreTest, EachChangeIsCommittedInTheOneInspectableTable) {
    auto store = Open();
    RawDatabase raw(File());

    store->SetInt("coins", 42);
    store->SetFloat("volume", 0.5f);
    store->SetString("PlayerData", "{}");
    // Visible to another connection while the store stays open: each setter committed.
    EXPECT_EQ(raw.Text(ROWS_SQL), "PlayerData:string:text coins:int:integer volume:float:real");
    store->DeleteKey("coins");
    EXPECT_EQ(raw.Text(ROWS_SQL), "PlayerData:string:text volume:float:real");
    store->DeleteAll();
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "0");

    EXPECT_EQ(raw.Text("SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'"), "prefs");
    EXPECT_EQ(raw.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
              "('int','float','string')), value)");
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(capture.Sink().Lines().size(), 0u);
}

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopening) {
    {
        auto store = Open();
        store->SetInt("currentStage", 12);
        store->SetFloat("volume", 0.25f);
        store->SetString("PlayerData", "{\"currentStage\":12}");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("currentStage"), 12);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(store->GetString("PlayerData"), "{\"currentStage\":12}");
}

struct HandEdit {
    const char* name;
    std::function<void(PreferenceStore&)> set;
    const char* sql;
    std::function<void(const PreferenceStore&)> expect;
};

// Rows edited by hand through another connection while the store is open.
class SqlitePreferenceStoreHandEdit : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<HandEdit> {};

TEST_P(SqlitePreferenceStoreHandEdit, ReadsTheEditOrNothingWithoutCrashing) {
    auto store = Open();
    GetParam().set(*store);
    RawDatabase(File()).Exec(GetParam().sql);
    GetParam().expect(*store);
    EXPECT_TRUE(store->HasKey("k"));
}

const HandEdit HAND_EDITS[] = {
    {"BrokenJsonStaysAString", [](PreferenceStore& s) { s.SetString("k", "{}"); },
     "UPDATE prefs SET value = '{oops' WHERE key = 'k'", [](const PreferenceStore& s) { EXPECT_EQ(s.GetString("k"), "{oops"); }},
    {"NewIntIsSeen", [](PreferenceStore& s) { s.SetInt("k", 1); }, "UPDATE prefs SET value = 77 WHERE key = 'k'",
     [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("k"), 77); }},
    {"IntHoldingText", [](PreferenceStore& s) { s.SetInt("k", 1); }, "UPDATE prefs SET value = '12' WHERE key = 'k'",
     [](const PreferenceStore& s) {
         EXPECT_EQ(s.GetInt("k"), std::nullopt);
         EXPECT_EQ(s.TypeOf("k"), PrefType::Int);
     }},
    {"IntHoldingReal", [](PreferenceStore& s) { s.SetInt("k", 1); }, "UPDATE prefs SET value = 1.5 WHERE key = 'k'",
     [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("k"), std::nullopt); }},
    {"IntHoldingNull", [](PreferenceStore& s) { s.SetInt("k", 1); }, "UPDATE prefs SET value = NULL WHERE key = 'k'",
     [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("k"), std::nullopt); }},
    {"IntBeyond32Bits", [](PreferenceStore& s) { s.SetInt("k", 1); }, "UPDATE prefs SET value = 5000000000 WHERE key = 'k'",
     [](const PreferenceStore& s) { EXPECT_EQ(s.GetInt("k"), std::nullopt); }},
    {"FloatHoldingInteger", [](PreferenceStore& s) { s.SetFloat("k", 1.0f); }, "UPDATE prefs SET value = 2 WHERE key = 'k'",
     [](const PreferenceStore& s) { EXPECT_EQ(s.GetFloat("k"), std::nullopt); }},
    {"FloatBeyondFloatRange", [](PreferenceStore& s) { s.SetFloat("k", 1.0f); }, "UPDATE prefs SET value = 1e300 WHERE key = 'k'",
     [](const PreferenceStore& s) { EXPECT_EQ(s.GetFloat("k"), std::nullopt); }},
    {"StringHoldingBlob", [](PreferenceStore& s) { s.SetString("k", "A"); }, "UPDATE prefs SET value = X'41' WHERE key = 'k'",
     [](const PreferenceStore& s) { EXPECT_EQ(s.GetString("k"), std::nullopt); }},
    {"TypeColumnChanged", [](PreferenceStore& s) { s.SetInt("k", 3); }, "UPDATE prefs SET type = 'string' WHERE key = 'k'",
     [](const PreferenceStore& s) {
         EXPECT_EQ(s.TypeOf("k"), PrefType::String);
         EXPECT_EQ(s.GetString("k"), std::nullopt);
         EXPECT_EQ(s.GetInt("k"), std::nullopt);
     }},
};

INSTANTIATE_TEST_SUITE_P(Edits, SqlitePreferenceStoreHandEdit, ::testing::ValuesIn(HAND_EDITS),
                         [](const ::testing::TestParamInfo<HandEdit>& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, ReturnedSetSurvivesTheProcessBeingKilled) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = OpenPreferenceStore(scratch.Path());
        store->SetInt("currentStage", 7);
        store->SetString("PlayerData", "{\"currentStage\":7}");
        kill(getpid(), SIGKILL); // no destructor, no checkpoint
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The commits still sit in the write-ahead log only.
    EXPECT_GT(std::filesystem::file_size(scratch / "prefs.db-wal"), 0u);

    auto store = Open();
    EXPECT_EQ(store->GetInt("currentStage"), 7);
    EXPECT_EQ(store->GetString("PlayerData"), "{\"currentStage\":7}");
    EXPECT_EQ(RawDatabase(File()).Text("PRAGMA integrity_check"), "ok");
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// A row that no typed getter reads still moves to its new key byte for byte:
// an unreadable record kept aside loses nothing.
TEST_F(SqlitePreferenceStoreTest, RenameKeepsAnyRowExactlyAndDescribesIt) {
    struct Case {
        const char* sql;
        const char* described;
    } cases[] = {
        {"UPDATE prefs SET value = X'00FF' WHERE key = 'k'", "a row of type string holding a BLOB of 2 bytes"},
        {"UPDATE prefs SET value = NULL WHERE key = 'k'", "a row of type string holding NULL"},
        {"UPDATE prefs SET value = 9 WHERE key = 'k'", "a row of type string holding 9"},
        {"UPDATE prefs SET value = '{oops' WHERE key = 'k'", "string \"{oops\""},
        {"UPDATE prefs SET type = 'int', value = 9 WHERE key = 'k'", "int 9"},
    };
    auto store = Open();
    RawDatabase raw(File());
    const std::string rowSql = "SELECT type || ':' || typeof(value) || ':' || quote(value) FROM prefs WHERE key = ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        store->DeleteAll();
        store->SetString("k", "{}");
        raw.Exec(c.sql);
        std::string before = raw.Text(rowSql + "'k'");
        EXPECT_EQ(store->Describe("k"), c.described);
        ASSERT_TRUE(store->RenameKey("k", "k.aside"));
        EXPECT_FALSE(store->HasKey("k"));
        EXPECT_EQ(raw.Text(rowSql + "'k.aside'"), before);
        store->SetString("k", "new");
        EXPECT_FALSE(store->RenameKey("k", "k.aside")) << "an existing key is never replaced";
        EXPECT_EQ(raw.Text(rowSql + "'k.aside'"), before);
    }
    EXPECT_FALSE(store->RenameKey("missing", "other"));
    EXPECT_EQ(capture.Sink().Lines().size(), 0u);
}

} // namespace
} // namespace engine
