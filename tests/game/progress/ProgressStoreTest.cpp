// The progress record and its store: exact text, reading bad text, the test store
// and the typed preference helpers.
#include "game/GameFixture.h"
#include "Scripts/progress/PrefsUtil.h"
#include "Scripts/progress/RealPlayerDataManager.h"
#include "Scripts/progress/TestPlayerDataManager.h"
#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"

using engine::PreferenceStore;
using Project::PrefsUtil;

namespace {

TEST_F(GameFixture, RecordTextIsCompactInDeclarationOrder) {
    Project::PlayerTransaction record;
    EXPECT_EQ(record.ToJson(), R"({"currentStage":1,"numberOfCoins":0})");
    record.currentStage = 13;
    record.numberOfCoins = -2;
    auto back = Project::PlayerTransaction::FromJson(record.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentStage, 13);
    EXPECT_EQ(back->numberOfCoins, -2);
}

TEST_F(GameFixture, FreshRecordFiresOnSaveTwiceAndAStoredOneOnce) {
    Project::RealPlayerDataManager store;
    int fired = 0;
    auto handle = store.OnSave().Subscribe([&] { ++fired; });
    store.data.currentStage = 9;
    store.Save();
    EXPECT_EQ(fired, 1);
    fired = 0;
    store.Load();
    EXPECT_EQ(fired, 1) << "a stored record: one notice";
    EXPECT_EQ(store.data.currentStage, 9);
    fired = 0;
    store.Delete();
    EXPECT_EQ(fired, 2) << "no record: the fresh one is saved (one notice) and loaded (another)";
    EXPECT_EQ(store.data.currentStage, 1);
    EXPECT_EQ(PreferenceStore::Current().GetString("PlayerData").value_or(""), R"({"currentStage":1,"numberOfCoins":0})");
}

TEST_F(GameFixture, MissingMemberKeepsItsDefault) {
    PreferenceStore::Current().SetString("PlayerData", R"({"currentStage":7})");
    engine::ScopedLogCapture capture;
    Project::RealPlayerDataManager store;
    EXPECT_EQ(store.data.currentStage, 7);
    EXPECT_EQ(store.data.numberOfCoins, 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, ""), 0);
}

struct UnreadableRecord {
    const char* name;
    const char* text;
};

class UnreadableRecordTest : public GameFixture, public ::testing::WithParamInterface<UnreadableRecord> {};

TEST_P(UnreadableRecordTest, ReadsAsNoRecordWithAWarningAndAFreshRecordIsSaved) {
    PreferenceStore::Current().SetString("PlayerData", GetParam().text);
    engine::ScopedLogCapture capture;
    Project::RealPlayerDataManager store;
    EXPECT_EQ(store.data.currentStage, 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "the progress stored under \"PlayerData\" cannot be read"), 1);
    EXPECT_EQ(PreferenceStore::Current().GetString("PlayerData").value_or(""), R"({"currentStage":1,"numberOfCoins":0})");
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableRecordTest,
                         ::testing::Values(UnreadableRecord{"NotJson", "{oops"}, UnreadableRecord{"AList", "[1,2]"},
                                           UnreadableRecord{"AString", "\"text\""}, UnreadableRecord{"Null", "null"},
                                           UnreadableRecord{"StageAsText", R"({"currentStage":"7"})"},
                                           UnreadableRecord{"FractionalStage", R"({"currentStage":1.5})"},
                                           UnreadableRecord{"CoinsAsBool", R"({"currentStage":7,"numberOfCoins":true})"},
                                           UnreadableRecord{"StageZero", R"({"currentStage":0})"},
                                           UnreadableRecord{"NegativeStage", R"({"currentStage":-3})"},
                                           UnreadableRecord{"StageBeyondInt", R"({"currentStage":99999999999})"}),
                         [](const ::testing::TestParamInfo<UnreadableRecord>& info) { return std::string(info.param.name); });

TEST_F(GameFixture, TestStoreAlwaysStartsFromStageOne) {
    PreferenceStore::Current().SetString("TestSaveData", R"({"currentStage":5,"numberOfCoins":0})");
    Project::TestPlayerDataManager store;
    EXPECT_EQ(store.data.currentStage, 1);
    EXPECT_EQ(PreferenceStore::Current().GetString("TestSaveData").value_or(""), R"({"currentStage":1,"numberOfCoins":0})");
}

TEST_F(GameFixture, PrefsUtilStoresTheDefaultOfAMissingKey) {
    EXPECT_EQ(PrefsUtil::GetInt("k", 3), 3);
    EXPECT_EQ(PreferenceStore::Current().GetInt("k"), 3);
    EXPECT_EQ(PrefsUtil::GetInt("k", 8), 3);
    PrefsUtil::SetInt("two", 2);
    EXPECT_FALSE(PrefsUtil::GetBool("two", true)) << "true only for the integer 1";
    PrefsUtil::SetBool("yes", true);
    EXPECT_TRUE(PrefsUtil::GetBool("yes", false));
    EXPECT_FALSE(PrefsUtil::GetBool("fresh", false));
    EXPECT_EQ(PreferenceStore::Current().GetInt("fresh"), 0);
    EXPECT_FLOAT_EQ(PrefsUtil::GetFloat("f", 0.25f), 0.25f);
    EXPECT_EQ(PrefsUtil::GetString("s", "x"), "x");
    EXPECT_TRUE(PrefsUtil::HasKey("s"));
    PrefsUtil::DeleteKey("s");
    EXPECT_FALSE(PrefsUtil::HasKey("s"));
    PrefsUtil::DeleteAll();
    EXPECT_FALSE(PrefsUtil::HasKey("k"));
}

} // namespace
