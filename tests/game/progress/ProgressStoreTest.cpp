// The progress record and its store: exact text, reading bad text, the test store
// and the typed preference helpers.
#include "game/GameFixture.h"
#include "Scripts/progress/PrefsUtil.h"
#include "Scripts/progress/RealPlayerDataManager.h"
#include "Scripts/progress/TestPlayerDataManager.h"
#include <functional>

#include "engine/data/Log.h"
#include "engine/data/MemoryPreferenceStore.h"
#include "engine/data/PreferenceStore.h"

using engine::PreferenceStore;
using Project::PrefsUtil;

namespace {

/// The key named in the warning "... kept it as \"<key>\" ...".
std::string AsideKeyNamedIn(engine::ScopedLogCapture& capture) {
    for (const auto& line : capture.Sink().Lines()) {
        const std::string marker = "kept it as \"";
        auto at = line.text.find(marker);
        if (at == std::string::npos) continue;
        at += marker.size();
        return line.text.substr(at, line.text.find('"', at) - at);
    }
    return "";
}

TEST_F(GameFixture, RecordTextIsCompactInDeclarationOrder) {
    Project::PlayerTransaction record;
    EXPECT_EQ(record.ToJson(), R"({"currentStage":1,"numberOfCoins":0})");
    record.currentStage = 13;
    record.numberOfCoins = 2;
    std::string why;
    auto back = Project::PlayerTransaction::FromJson(record.ToJson(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->currentStage, 13);
    EXPECT_EQ(back->numberOfCoins, 2);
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

// The stage plays on; the text is copied aside first, since the next save drops
// whatever stood in place of the coins (a misspelt member, say).
TEST_F(GameFixture, MissingCoinsKeepTheirDefaultWithAWarningAndTheTextKeptAside) {
    for (const char* text : {R"({"currentStage":7})", R"({"currentStage":7,"numberOfCoinz":4})"}) {
        SCOPED_TRACE(text);
        PreferenceStore::Install(std::make_unique<engine::MemoryPreferenceStore>());
        PreferenceStore::Current().SetString("PlayerData", text);
        engine::ScopedLogCapture capture;
        Project::RealPlayerDataManager store;
        EXPECT_EQ(store.data.currentStage, 7);
        EXPECT_EQ(store.data.numberOfCoins, 0);
        ASSERT_EQ(capture.Sink().Lines().size(), 1u) << "one warning";
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "has no \"numberOfCoins\""), 1);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning, text), 1) << "the warning quotes the text";
        const std::string marker = "kept as \"";
        const std::string line = capture.Sink().Lines()[0].text;
        auto at = line.find(marker);
        ASSERT_NE(at, std::string::npos) << line;
        at += marker.size();
        std::string aside = line.substr(at, line.find('"', at) - at);
        EXPECT_EQ(aside.rfind("PlayerData.unreadable-", 0), 0u) << aside;
        EXPECT_EQ(PreferenceStore::Current().GetString(aside), std::string(text));
    }
}

struct UnreadableRecord {
    const char* name;
    const char* text;
};

class UnreadableRecordTest : public GameFixture, public ::testing::WithParamInterface<UnreadableRecord> {};

// Nothing that was stored is lost: the unreadable text moves to a key of its own,
// the warning quotes it, and a fresh record takes the key.
TEST_P(UnreadableRecordTest, IsKeptAsideWithAWarningQuotingItAndAFreshRecordIsSaved) {
    PreferenceStore::Current().SetString("PlayerData", GetParam().text);
    engine::ScopedLogCapture capture;
    Project::RealPlayerDataManager store;
    EXPECT_EQ(store.data.currentStage, 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "the progress stored under \"PlayerData\" cannot be read"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, GetParam().text), 1) << "the warning quotes the old text";
    EXPECT_EQ(PreferenceStore::Current().GetString("PlayerData").value_or(""), R"({"currentStage":1,"numberOfCoins":0})");
    std::string aside = AsideKeyNamedIn(capture);
    ASSERT_EQ(aside.rfind("PlayerData.unreadable-", 0), 0u) << aside;
    EXPECT_EQ(PreferenceStore::Current().GetString(aside), std::string(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreadableRecordTest,
    ::testing::Values(UnreadableRecord{"NotJson", "{oops"}, UnreadableRecord{"AList", "[1,2]"},
                      UnreadableRecord{"AString", "\"text\""}, UnreadableRecord{"Null", "null"},
                      UnreadableRecord{"StageAsText", R"({"currentStage":"7"})"},
                      UnreadableRecord{"FractionalStage", R"({"currentStage":1.5})"},
                      UnreadableRecord{"CoinsAsBool", R"({"currentStage":7,"numberOfCoins":true})"},
                      UnreadableRecord{"StageZero", R"({"currentStage":0})"},
                      UnreadableRecord{"NegativeStage", R"({"currentStage":-3})"},
                      UnreadableRecord{"StageBeyondInt", R"({"currentStage":99999999999})"}, UnreadableRecord{"Empty", "{}"},
                      // One bit flipped in the member's name: 'e' (0x65) became 'd' (0x64).
                      UnreadableRecord{"StageNameBitFlipped", R"({"currentStagd":9,"numberOfCoins":3})"},
                      UnreadableRecord{"NoStage", R"({"numberOfCoins":5})"},
                      UnreadableRecord{"StageBeyondDouble", R"({"currentStage":1e400})"}, UnreadableRecord{"EmptyText", ""},
                      UnreadableRecord{"StageBeyondTheLast", R"({"currentStage":1000001,"numberOfCoins":0})"},
                      UnreadableRecord{"NegativeCoins", R"({"currentStage":7,"numberOfCoins":-3})"}),
    [](const ::testing::TestParamInfo<UnreadableRecord>& info) { return std::string(info.param.name); });

// Values that are not text at all: a hand edit, or another program writing the key.
TEST_F(GameFixture, ARecordStoredAsANumberIsKeptAsideExactly) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> store;
        std::function<void(const PreferenceStore&, const std::string&)> expectAside;
        const char* quoted;
    } cases[] = {
        {"int", [](PreferenceStore& s) { s.SetInt("PlayerData", 9); },
         [](const PreferenceStore& s, const std::string& k) { EXPECT_EQ(s.GetInt(k), 9); }, "int 9"},
        {"bool", [](PreferenceStore&) { PrefsUtil::SetBool("PlayerData", true); },
         [](const PreferenceStore& s, const std::string& k) { EXPECT_EQ(s.GetInt(k), 1); }, "int 1"},
        {"float", [](PreferenceStore& s) { s.SetFloat("PlayerData", 2.5f); },
         [](const PreferenceStore& s, const std::string& k) { EXPECT_EQ(s.GetFloat(k), 2.5f); }, "float 2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore::Install(std::make_unique<engine::MemoryPreferenceStore>());
        c.store(PreferenceStore::Current());
        engine::ScopedLogCapture capture;
        Project::RealPlayerDataManager store;
        EXPECT_EQ(store.data.currentStage, 1);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "cannot be read (it is not stored as text)"), 1);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning, c.quoted), 1);
        std::string aside = AsideKeyNamedIn(capture);
        c.expectAside(PreferenceStore::Current(), aside);
        EXPECT_EQ(PreferenceStore::Current().GetString("PlayerData").value_or(""), R"({"currentStage":1,"numberOfCoins":0})");
    }
}

/// A store with little room left: it refuses to write values longer than LIMIT.
class NearlyFullStore final : public PreferenceStore {
public:
    static constexpr size_t LIMIT = 1000;
    bool HasKey(const std::string& key) const override { return inner.HasKey(key); }
    std::optional<engine::PrefType> TypeOf(const std::string& key) const override { return inner.TypeOf(key); }
    std::optional<int> GetInt(const std::string& key) const override { return inner.GetInt(key); }
    std::optional<float> GetFloat(const std::string& key) const override { return inner.GetFloat(key); }
    std::optional<std::string> GetString(const std::string& key) const override { return inner.GetString(key); }
    void SetInt(const std::string& key, int value) override { inner.SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { inner.SetFloat(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        if (value.size() <= LIMIT) inner.SetString(key, value);
    }
    void DeleteKey(const std::string& key) override { inner.DeleteKey(key); }
    void DeleteAll() override { inner.DeleteAll(); }
    bool IsPersistent() const override { return true; }
    // RenameKey: the base class's copy-then-delete, as the page storage's.
    engine::MemoryPreferenceStore inner;
};

TEST_F(GameFixture, AnUnreadableRecordThatCannotBeCopiedAsideIsNotReportedKeptNorDropped) {
    auto owned = std::make_unique<NearlyFullStore>();
    NearlyFullStore& full = *owned;
    const std::string huge = "{" + std::string(2 * NearlyFullStore::LIMIT, 'x');
    full.inner.SetString("PlayerData", huge);
    PreferenceStore::Install(std::move(owned));
    EXPECT_FALSE(full.RenameKey("PlayerData", "PlayerData.copy"));
    EXPECT_EQ(full.GetString("PlayerData"), huge) << "a failed copy removes nothing";
    EXPECT_FALSE(full.HasKey("PlayerData.copy"));

    engine::ScopedLogCapture capture;
    Project::RealPlayerDataManager store;
    EXPECT_EQ(store.data.currentStage, 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "kept it as"), 0) << "no copy is claimed";
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "nor kept aside"), 1);
    EXPECT_EQ(full.GetString("PlayerData"), huge) << "still there until progress is saved";
}

TEST_F(GameFixture, ASecondUnreadableRecordDoesNotReplaceTheFirstKeptAside) {
    PreferenceStore::Current().SetString("PlayerData", "{first");
    std::string firstKey, secondKey;
    {
        engine::ScopedLogCapture capture;
        Project::RealPlayerDataManager store;
        firstKey = AsideKeyNamedIn(capture);
        PreferenceStore::Current().SetString("PlayerData", "{second");
    }
    engine::ScopedLogCapture capture;
    Project::RealPlayerDataManager store;
    secondKey = AsideKeyNamedIn(capture);
    EXPECT_NE(firstKey, secondKey); // within one second: "-2" is appended
    EXPECT_EQ(PreferenceStore::Current().GetString(firstKey), "{first");
    EXPECT_EQ(PreferenceStore::Current().GetString(secondKey), "{second");
}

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
