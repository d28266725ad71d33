#include "engine/data/PreferenceStore.h"

#include <climits>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/data/MemoryPreferenceStore.h"
#include "engine/data/PreferenceStoreFactory.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using StoreFactory = std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path&)>;

struct StoreKind {
    const char* name;
    StoreFactory open;
};

// The typed-value contract, run against every store implementation.
class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().open(scratch.Path()); }
    ::testsupport::TempDir scratch;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreContract, KeepsOneTypedValuePerKey) {
    store->SetInt("coins", 42);
    store->SetFloat("volume", 0.1f);
    store->SetString("PlayerData", "{\"currentStage\":3}");

    EXPECT_EQ(store->GetInt("coins"), 42);
    EXPECT_EQ(store->GetFloat("volume"), 0.1f);
    EXPECT_EQ(store->GetString("PlayerData"), "{\"currentStage\":3}");
    EXPECT_EQ(store->TypeOf("coins"), PrefType::Int);
    EXPECT_EQ(store->TypeOf("volume"), PrefType::Float);
    EXPECT_EQ(store->TypeOf("PlayerData"), PrefType::String);

    // Getters of another type see nothing.
    EXPECT_EQ(store->GetFloat("coins"), std::nullopt);
    EXPECT_EQ(store->GetString("coins"), std::nullopt);
    EXPECT_EQ(store->GetInt("volume"), std::nullopt);
    EXPECT_EQ(store->GetInt("PlayerData"), std::nullopt);

    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->TypeOf("missing"), std::nullopt);
    EXPECT_EQ(store->GetInt("missing"), std::nullopt);
    EXPECT_EQ(store->GetString("missing"), std::nullopt);
}

TEST_P(PreferenceStoreContract, SettingAnotherTypeReplacesTheValue) {
    store->SetInt("key", 7);
    store->SetString("key", "seven");
    EXPECT_EQ(store->TypeOf("key"), PrefType::String);
    EXPECT_EQ(store->GetInt("key"), std::nullopt);
    EXPECT_EQ(store->GetString("key"), "seven");
    store->SetString("key", "eight");
    EXPECT_EQ(store->GetString("key"), "eight");
}

TEST_P(PreferenceStoreContract, KeepsExtremeValuesExactly) {
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetFloat("tiny", 1.17549435e-38f);
    store->SetFloat("negative", -123456.789f);
    const std::string binaryText("a\0b\xc3\xa9", 5); // embedded NUL and UTF-8
    store->SetString("text", binaryText);
    store->SetString("", "");

    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(store->GetFloat("negative"), -123456.789f);
    EXPECT_EQ(store->GetString("text"), binaryText);
    EXPECT_EQ(store->GetString(""), "");
}

TEST_P(PreferenceStoreContract, DeletesOneKeyOrAll) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("a", 3);
    EXPECT_EQ(store->GetInt("a"), 3);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract,
                         ::testing::Values(StoreKind{"Memory",
                                                     [](const std::filesystem::path&) -> std::unique_ptr<PreferenceStore> {
                                                         return std::make_unique<MemoryPreferenceStore>();
                                                     }},
                                           StoreKind{"Sqlite",
                                                     [](const std::filesystem::path& dir) {
                                                         auto store = OpenPreferenceStore(dir);
                                                         EXPECT_TRUE(store->IsPersistent());
                                                         return store;
                                                     }}),
                         [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

TEST(CurrentPreferenceStore, StartsInMemoryAndSwitchesOnInstall) {
    PreferenceStore& first = PreferenceStore::Current();
    EXPECT_FALSE(first.IsPersistent());
    first.SetInt("coins", 5);
    EXPECT_EQ(&PreferenceStore::Current(), &first);
    EXPECT_EQ(PreferenceStore::Current().GetInt("coins"), 5);

    auto installed = std::make_unique<MemoryPreferenceStore>();
    PreferenceStore* installedAddress = installed.get();
    PreferenceStore::Install(std::move(installed));
    EXPECT_EQ(&PreferenceStore::Current(), installedAddress);
    EXPECT_FALSE(PreferenceStore::Current().HasKey("coins"));

    PreferenceStore::Current().SetInt("coins", 9);
    PreferenceStore::ResetForTests();
    EXPECT_FALSE(PreferenceStore::Current().HasKey("coins"));
}

} // namespace
} // namespace engine
