#include "engine/data/PreferenceStoreFactory.h"

#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>

#include <gtest/gtest.h>

#include "engine/data/Log.h"
#include "support/TempDir.h"
#include "engine/data/sqlite/SqlitePreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testsupport::ReadFile;
using ::testsupport::WriteFile;

class PreferenceStoreFactoryTest : public ::testing::Test {
protected:
    fs::path File() const { return scratch / "prefs.db"; }

    // Files moved aside, without their -wal/-shm companions.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        const std::regex name(R"(prefs\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
        for (const auto& entry : fs::directory_iterator(scratch.Path()))
            if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
        return found;
    }

    ::testsupport::TempDir scratch;
    ScopedLogCapture capture;
};

TEST_F(PreferenceStoreFactoryTest, CreatesMissingFoldersQuietly) {
    fs::path dir = scratch / "a" / "b";
    auto store = OpenPreferenceStore(dir);
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("coins", 1);
    EXPECT_FALSE(store->IsRefusingWrites());
    EXPECT_TRUE(fs::is_regular_file(dir / "prefs.db"));
    EXPECT_TRUE(capture.Sink().Lines().empty());
}

TEST_F(PreferenceStoreFactoryTest, AFolderThatCannotBeMadeKeepsChangesInMemoryAndRefusesThem) {
    fs::path blocker = scratch / "file";
    { std::ofstream(blocker) << "x"; }
    auto store = OpenPreferenceStore(blocker / "data");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(capture.Count(LogLevel::Error, "cannot create data directory"), 1);
    store->SetString("PlayerData", "{}");
    EXPECT_EQ(store->GetString("PlayerData"), "{}") << "the session goes on with it";
    EXPECT_TRUE(store->IsRefusingWrites()) << "and the game says that it cannot be saved";
}

struct DamagedFile {
    const char* name;
    std::function<void(const fs::path& file)> damage;
};

class PreferenceStoreFactoryDamagedFile : public PreferenceStoreFactoryTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(PreferenceStoreFactoryDamagedFile, MovesItAsideAndStartsFresh) {
    GetParam().damage(File());
    const std::string original = ReadFile(File());
    WriteFile(scratch / "prefs.db-wal", "stale log");

    auto store = OpenPreferenceStore(scratch.Path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("coins"));
    store->SetInt("coins", 3);
    EXPECT_EQ(store->GetInt("coins"), 3);

    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), original);
    fs::path asideWal = aside[0];
    asideWal += "-wal";
    EXPECT_EQ(ReadFile(asideWal), "stale log");

    auto lines = capture.Sink().Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find(File().string()), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(aside[0].string()), std::string::npos) << lines[0].text;
    EXPECT_EQ(lines[0].text.find('\n'), std::string::npos) << lines[0].text;

    // The fresh file is a normal store from now on.
    store.reset();
    auto reopened = OpenPreferenceStore(scratch.Path());
    EXPECT_EQ(reopened->GetInt("coins"), 3);
    EXPECT_EQ(capture.Sink().Lines().size(), 1u);
}

void FillAndCorruptSecondPage(const fs::path& file) {
    {
        auto opened = SqlitePreferenceStore::Open(file);
        ASSERT_EQ(opened.status, SqlitePreferenceStore::OpenStatus::Ok);
        for (int i = 0; i < 200; ++i) opened.store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    } // closing checkpoints everything into the main file
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteFile(file, bytes);
}

const DamagedFile DAMAGED_FILES[] = {
    {"TextFile", [](const fs::path& file) { WriteFile(file, std::string(3000, 'x') + "not a database"); }},
    {"DamagedPage", FillAndCorruptSecondPage},
    {"ForeignPrefsTable",
     [](const fs::path& file) {
         sqlite3* db = nullptr;
         sqlite3_open(file.string().c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs(name TEXT)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

INSTANTIATE_TEST_SUITE_P(Files, PreferenceStoreFactoryDamagedFile, ::testing::ValuesIn(DAMAGED_FILES),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreFactoryTest, ASecondDamagedFileDoesNotReplaceTheFirst) {
    WriteFile(File(), std::string(2000, 'a'));
    OpenPreferenceStore(scratch.Path());
    WriteFile(File(), std::string(2000, 'b'));
    OpenPreferenceStore(scratch.Path());

    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
    EXPECT_EQ(capture.Count(LogLevel::Error, "damaged"), 2);
}

struct UnusableFolder {
    const char* name;
    std::function<fs::path(const fs::path& scratch)> prepare; // returns the data directory
};

class PreferenceStoreFactoryUnusableFolder : public PreferenceStoreFactoryTest,
                                             public ::testing::WithParamInterface<UnusableFolder> {};

TEST_P(PreferenceStoreFactoryUnusableFolder, FallsBackToMemoryWithOneErrorNamingTheFolder) {
    fs::path dir = GetParam().prepare(scratch.Path());
    auto store = OpenPreferenceStore(dir);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("coins", 2);
    EXPECT_EQ(store->GetInt("coins"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Error, dir.string()), 1);
    EXPECT_EQ(capture.Sink().Lines().size(), 1u);
}

const UnusableFolder UNUSABLE_FOLDERS[] = {
    // A regular file where a folder should be: cannot be created, even by root.
    {"BelowAFile",
     [](const fs::path& scratch) {
         WriteFile(scratch / "file", "x");
         return scratch / "file" / "data";
     }},
    {"StoreFileIsAFolder",
     [](const fs::path& scratch) {
         fs::create_directories(scratch / "data" / "prefs.db");
         return scratch / "data";
     }},
};

INSTANTIATE_TEST_SUITE_P(Folders, PreferenceStoreFactoryUnusableFolder, ::testing::ValuesIn(UNUSABLE_FOLDERS),
                         [](const ::testing::TestParamInfo<UnusableFolder>& info) { return std::string(info.param.name); });

// A data folder or store file that the player cannot write, holding progress.
struct ReadOnlyPlace {
    const char* name;
    bool isFolderReadOnly; // else only the file
};

class PreferenceStoreFactoryReadOnly : public PreferenceStoreFactoryTest, public ::testing::WithParamInterface<ReadOnlyPlace> {};

// Root writes anywhere, so the check runs in a child that has given root up (as
// "nobody") when the tests run as root; it reports through its exit code.
int RunAsUnprivileged(const std::function<bool()>& check) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            const gid_t NOGROUP = 65534;
            const uid_t NOBODY = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(NOGROUP) != 0 || setuid(NOBODY) != 0) _exit(3);
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_P(PreferenceStoreFactoryReadOnly, PlaysTheStoredProgressAndWarnsOnceThatItCannotBeSaved) {
    const std::string record = R"({"currentStage":9,"numberOfCoins":0})";
    fs::path dir = scratch / "data";
    {
        auto store = OpenPreferenceStore(dir);
        store->SetString("PlayerData", record);
    }
    ASSERT_FALSE(fs::exists(dir / "prefs.db-wal")) << "closing checkpoints the log";
    const std::string before = ReadFile(dir / "prefs.db");
    fs::permissions(scratch.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir / "prefs.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::perms folder = GetParam().isFolderReadOnly
                                 ? fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec
                                 : fs::perms::all;
    fs::permissions(dir, folder);

    int result = RunAsUnprivileged([&] {
        ScopedLogCapture childCapture;
        auto store = OpenPreferenceStore(dir);
        bool ok = !store->IsPersistent() && store->GetString("PlayerData") == record && !store->IsRefusingWrites();
        store->SetString("PlayerData", R"({"currentStage":10,"numberOfCoins":0})");
        ok = ok && store->IsRefusingWrites(); // the game says so on screen
        store->DeleteKey("other");
        ok = ok && store->GetString("PlayerData") == R"({"currentStage":10,"numberOfCoins":0})";
        ok = ok && childCapture.Count(LogLevel::Warning, "progress cannot be saved") == 1 &&
             childCapture.Sink().Lines().size() == 1;
        if (!ok)
            for (const auto& line : childCapture.Sink().Lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
        return ok;
    });
    fs::permissions(dir, fs::perms::all);
    EXPECT_EQ(result, 0) << "1: the stored progress was not played, or not exactly one warning";
    EXPECT_EQ(ReadFile(dir / "prefs.db"), before) << "nothing was written";
    auto store = OpenPreferenceStore(dir);
    EXPECT_EQ(store->GetString("PlayerData"), record);
}

const ReadOnlyPlace READ_ONLY_PLACES[] = {{"Folder", true}, {"File", false}};

INSTANTIATE_TEST_SUITE_P(Places, PreferenceStoreFactoryReadOnly, ::testing::ValuesIn(READ_ONLY_PLACES),
                         [](const ::testing::TestParamInfo<ReadOnlyPlace>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
