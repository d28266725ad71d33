#include "engine/data/PreferenceStoreFactory.h"

#include <sqlite3.h>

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
    EXPECT_TRUE(fs::is_regular_file(dir / "prefs.db"));
    EXPECT_TRUE(capture.Sink().Lines().empty());
}

struct DamagedFile {
    const char* name;
    std::function<void(const fs::path& file)> damage;
};

class PreferenceStoreFactoryDamagedFile : public PreferenceStoreFactoryTest,
                                          public ::testing::WithParamInterface<DamagedFile> {};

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
    }  // closing checkpoints everything into the main file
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
    std::function<fs::path(const fs::path& scratch)> prepare;  // returns the data directory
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
                         [](const ::testing::TestParamInfo<UnusableFolder>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace engine
