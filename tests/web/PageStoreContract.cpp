// The page storage's PreferenceStore against the typed-value contract of the
// desktop stores (tests/engine/data/PreferenceStoreTest.cpp), run in node over
// fake-local-storage.js with a small quota; plus what only the page storage has:
// its type index, damaged or out of step with an item, and a full storage.
// Prints one line per failed check and exits 1 if there was any.
#include <climits>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>

#include <emscripten/emscripten.h>

#include "engine/data/Log.h"
#include "engine/data/web/LocalStoragePreferenceStore.h"

using engine::LocalStoragePreferenceStore;
using engine::PrefType;

namespace {

int failures = 0;

#define CHECK(condition)                                                                                                         \
    do {                                                                                                                         \
        if (!(condition)) {                                                                                                      \
            std::printf("FAIL %s:%d: %s\n", __FILE__, __LINE__, #condition);                                                     \
            ++failures;                                                                                                          \
        }                                                                                                                        \
    } while (0)

// The JavaScript inside EM_JS and EM_ASM is not C++: it stays as written.
// clang-format off
EM_JS(void, RawSet, (const char* key, const char* value), { localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); });
EM_JS(void, RawClear, (), {
    for (const k of ['coins', 'volume', 'PlayerData', 'key', 'a', 'b', 'min', 'max', 'tiny', 'negative', 'text', 'big',
                     'tumbleline.prefs.types']) localStorage.removeItem(k);
});

std::unique_ptr<LocalStoragePreferenceStore> Fresh() {
    RawClear();
    auto store = LocalStoragePreferenceStore::Open();
    if (!store) {
        std::printf("FAIL: no page storage in this process\n");
        std::exit(1);
    }
    store->DeleteAll();
    return store;
}

void KeepsOneTypedValuePerKey() {
    auto store = Fresh();
    store->SetInt("coins", 42);
    store->SetFloat("volume", 0.1f);
    store->SetString("PlayerData", "{\"currentStage\":3}");
    CHECK(store->GetInt("coins") == 42);
    CHECK(store->GetFloat("volume") == 0.1f);
    CHECK(store->GetString("PlayerData") == "{\"currentStage\":3}");
    CHECK(store->TypeOf("coins") == PrefType::Int);
    CHECK(store->TypeOf("volume") == PrefType::Float);
    CHECK(store->TypeOf("PlayerData") == PrefType::String);
    CHECK(store->GetFloat("coins") == std::nullopt);
    CHECK(store->GetString("coins") == std::nullopt);
    CHECK(store->GetInt("volume") == std::nullopt);
    CHECK(store->GetInt("PlayerData") == std::nullopt);
    CHECK(!store->HasKey("missing"));
    CHECK(store->TypeOf("missing") == std::nullopt);
    // The types survive a new page (the index is read back).
    store = LocalStoragePreferenceStore::Open();
    CHECK(store->GetInt("coins") == 42);
    CHECK(store->GetString("coins") == std::nullopt);
    CHECK(store->TypeOf("volume") == PrefType::Float);
}

void SettingAnotherTypeReplacesTheValue() {
    auto store = Fresh();
    store->SetInt("key", 7);
    store->SetString("key", "seven");
    CHECK(store->TypeOf("key") == PrefType::String);
    CHECK(store->GetInt("key") == std::nullopt);
    CHECK(store->GetString("key") == "seven");
    // A text that also reads as a number is still the string it was set as.
    store->SetString("key", "8");
    CHECK(store->TypeOf("key") == PrefType::String);
    CHECK(store->GetInt("key") == std::nullopt);
    store->SetInt("key", 9);
    CHECK(store->TypeOf("key") == PrefType::Int);
    CHECK(store->GetString("key") == std::nullopt);
    CHECK(store->GetInt("key") == 9);
    store->SetFloat("key", 2.5f);
    CHECK(store->GetFloat("key") == 2.5f);
    CHECK(store->GetInt("key") == std::nullopt);
    store = LocalStoragePreferenceStore::Open();
    CHECK(store->TypeOf("key") == PrefType::Float);
}

void KeepsExtremeValuesExactly() {
    auto store = Fresh();
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetFloat("tiny", 1.17549435e-38f);
    store->SetFloat("negative", -123456.789f);
    store->SetString("text", "a b\xc3\xa9");  // UTF-8 (a page item holds no NUL)
    CHECK(store->GetInt("min") == INT_MIN);
    CHECK(store->GetInt("max") == INT_MAX);
    CHECK(store->GetFloat("tiny") == 1.17549435e-38f);
    CHECK(store->GetFloat("negative") == -123456.789f);
    CHECK(store->GetString("text") == "a b\xc3\xa9");
}

void DeletesOneKeyOrAll() {
    auto store = Fresh();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    store->DeleteKey("never-set");
    CHECK(!store->HasKey("a"));
    CHECK(store->GetInt("b") == 2);
    store->DeleteAll();
    CHECK(!store->HasKey("b"));
    store->SetInt("a", 3);
    CHECK(store->GetInt("a") == 3);
}

// The index says "int" for an item holding a record's text: the text stays readable
// (and so can be kept aside), it is not a broken int.
void AnIndexOutOfStepWithItsItemKeepsTheText() {
    Fresh();
    const char* record = R"({"currentStage":12,"numberOfCoins":3})";
    RawSet("PlayerData", record);
    RawSet(LocalStoragePreferenceStore::INDEX_KEY, R"({"PlayerData":"int"})");
    auto store = LocalStoragePreferenceStore::Open();
    CHECK(store->TypeOf("PlayerData") == PrefType::String);
    CHECK(store->GetString("PlayerData") == record);
    CHECK(store->GetInt("PlayerData") == std::nullopt);
}

// A damaged index is kept under the desktop store's dated name; a second one in the
// same second does not overwrite the first.
void ADamagedIndexIsKeptAsideUnderADatedName() {
    Fresh();
    engine::ScopedLogCapture capture;
    RawSet(LocalStoragePreferenceStore::INDEX_KEY, "{not json");
    auto first = LocalStoragePreferenceStore::Open();
    RawSet(LocalStoragePreferenceStore::INDEX_KEY, "[2]");
    auto second = LocalStoragePreferenceStore::Open();
    const std::regex named(R"(kept it as "tumbleline\.prefs\.types\.corrupt-(\d{8}-\d{6})(-2)?")");
    std::vector<std::string> asides;
    for (const auto& line : capture.Sink().Lines()) {
        std::smatch m;
        if (std::regex_search(line.text, m, named)) asides.push_back(m.str(0).substr(12, m.str(0).size() - 13));
    }
    CHECK(asides.size() == 2);
    if (asides.size() == 2) {
        CHECK(asides[0] != asides[1]);
        CHECK(second->GetString(asides[0]) == "{not json");
        CHECK(second->GetString(asides[1]) == "[2]");
    }
}

// A full storage: renaming a big value must fail without touching it.
void AFullStorageKeepsTheOriginalOfAFailedRename() {
    auto store = Fresh();
    const std::string big(40000, 'x');  // the quota of this run is 64 K characters
    store->SetString("big", big);
    CHECK(store->GetString("big") == big);
    CHECK(!store->RenameKey("big", "big.aside"));
    CHECK(store->GetString("big") == big);
    CHECK(!store->HasKey("big.aside"));
}

} // namespace

int main() {
    engine::Log::SetTerminalEnabled(false);
    KeepsOneTypedValuePerKey();
    SettingAnotherTypeReplacesTheValue();
    KeepsExtremeValuesExactly();
    DeletesOneKeyOrAll();
    AnIndexOutOfStepWithItsItemKeepsTheText();
    ADamagedIndexIsKeptAsideUnderADatedName();
    AFullStorageKeepsTheOriginalOfAFailedRename();
    if (failures) return 1;
    std::printf("page store contract ok\n");
    return 0;
}
