#include "engine/data/web/LocalStoragePreferenceStore.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/data/Log.h"
#include "engine/data/Timestamp.h"

namespace engine {

namespace {

// The JavaScript inside EM_JS and EM_ASM is not C++: it stays as written.
// clang-format off
// 1 when this page has a localStorage that can be read (not in node, not blocked).
EM_JS(int, StorageReadable, (), {
    try {
        if (typeof localStorage === 'undefined' || !localStorage) return 0;
        localStorage.getItem('__tumbleline_probe__');
        return 1;
    } catch (e) {
        return 0;
    }
});

// 1 when a write lands now; 0 when the storage refuses it (full, or writes blocked).
EM_JS(int, StorageWritable, (), {
    try {
        var probe = '__tumbleline_probe__';
        localStorage.setItem(probe, '1');
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// A malloc'd copy of the item (the caller frees it), or 0 when absent.
EM_JS(char*, StorageGet, (const char* key), {
    var value = null;
    try { value = localStorage.getItem(UTF8ToString(key)); } catch (e) { value = null; }
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var copy = _malloc(size);
    stringToUTF8(value, copy, size);
    return copy;
});

// 1 when stored; 0 when the storage refused it (full, blocked).
EM_JS(int, StorageSet, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, StorageRemove, (const char* key), {
    try { localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

std::optional<std::string> Read(const std::string& key) {
    char* raw = StorageGet(key.c_str());
    if (!raw) return std::nullopt;
    std::string value(raw);
    std::free(raw);
    return value;
}

/// Whether `text` reads as a value of `type`, as the typed getters read it.
bool ReadsAs(PrefType type, const std::string& text) {
    if (type == PrefType::String) return true;
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    if (type == PrefType::Int) {
        long long value = std::strtoll(text.c_str(), &end, 10);
        return !errno && !*end && value >= INT32_MIN && value <= INT32_MAX;
    }
    std::strtof(text.c_str(), &end);
    return !*end;
}

std::optional<PrefType> TypeFromName(const std::string& name) {
    for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String})
        if (name == PrefTypeName(t)) return t;
    return std::nullopt;
}

} // namespace

bool LocalStoragePreferenceStore::IsAvailable() { return StorageReadable() != 0; }

std::unique_ptr<LocalStoragePreferenceStore> LocalStoragePreferenceStore::Open() {
    if (!IsAvailable()) return nullptr;
    std::unique_ptr<LocalStoragePreferenceStore> store(new LocalStoragePreferenceStore());
    // A full storage still holds the progress: it is played, and every save tries again.
    if (!StorageWritable()) {
        Log::Warning("preference store (page storage): the storage refuses writes (it is full or blocked); "
                     "playing from what it holds, but progress cannot be saved until it takes writes again");
        store->NoteWrite(false);
    }
    store->LoadIndex();
    return store;
}

void LocalStoragePreferenceStore::LoadIndex() {
    types.clear();
    auto text = Read(INDEX_KEY);
    if (!text) return;
    nlohmann::json index = nlohmann::json::parse(*text, nullptr, false);
    bool isDamaged = !index.is_object();
    if (!isDamaged) {
        for (const auto& [key, value] : index.items()) {
            auto type = value.is_string() ? TypeFromName(value.get<std::string>()) : std::nullopt;
            if (!type) {
                isDamaged = true;
                break;
            }
            types[key] = *type;
        }
    }
    if (!isDamaged) return;
    types.clear();
    // Named by the local time, as the desktop store names a damaged database.
    std::string base = std::string(INDEX_KEY) + ".corrupt-" + LocalTimestamp(), aside = base;
    for (int n = 2; Read(aside); ++n) aside = base + "-" + std::to_string(n);
    if (!StorageSet(aside.c_str(), text->c_str())) {
        Log::Error("preference store (page storage): the type index \"", INDEX_KEY,
                   "\" is damaged and cannot be kept aside (the storage is full or blocked); values read as strings");
        return;
    }
    StorageRemove(INDEX_KEY);
    Log::Error("preference store (page storage): the type index \"", INDEX_KEY, "\" is damaged; kept it as \"", aside,
               "\" and started a fresh one (stored strings still read)");
}

bool LocalStoragePreferenceStore::SaveIndex() {
    nlohmann::json index = nlohmann::json::object();
    for (const auto& [key, type] : types) index[key] = PrefTypeName(type);
    if (StorageSet(INDEX_KEY, index.dump().c_str())) return true;
    Log::Error("preference store (page storage): cannot save the type index (the storage is full or blocked)");
    return false;
}

bool LocalStoragePreferenceStore::HasKey(const std::string& key) const { return TypeOf(key).has_value(); }

std::optional<PrefType> LocalStoragePreferenceStore::TypeOf(const std::string& key) const {
    if (key == INDEX_KEY) return std::nullopt;
    auto text = Read(key);
    if (!text) return std::nullopt;
    auto it = types.find(key);
    // The index and the item are two writes: a text that does not read as the type
    // the index names is a string (the item is what was stored), never a lost value.
    if (it == types.end() || !ReadsAs(it->second, *text)) return PrefType::String;
    return it->second;
}

std::optional<int> LocalStoragePreferenceStore::GetInt(const std::string& key) const {
    if (TypeOf(key) != PrefType::Int) return std::nullopt;
    auto text = Read(key);
    if (!text || text->empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text->c_str(), &end, 10);
    if (errno || *end || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> LocalStoragePreferenceStore::GetFloat(const std::string& key) const {
    if (TypeOf(key) != PrefType::Float) return std::nullopt;
    auto text = Read(key);
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    float value = std::strtof(text->c_str(), &end);
    if (*end) return std::nullopt;
    return value;
}

std::optional<std::string> LocalStoragePreferenceStore::GetString(const std::string& key) const {
    if (TypeOf(key) != PrefType::String) return std::nullopt;
    return Read(key);
}

void LocalStoragePreferenceStore::Set(const std::string& key, PrefType type, const std::string& text) {
    if (key == INDEX_KEY) {
        Log::Error("preference store (page storage): the key \"", key, "\" is reserved");
        return;
    }
    if (!StorageSet(key.c_str(), text.c_str())) {
        Log::Error("preference store (page storage): cannot save \"", key, "\" (the storage is full or blocked)");
        NoteWrite(false);
        return;
    }
    auto it = types.find(key);
    bool isSaved = true;
    if (it == types.end() || it->second != type) {
        types[key] = type;
        isSaved = SaveIndex();
    }
    NoteWrite(isSaved);
}

void LocalStoragePreferenceStore::SetInt(const std::string& key, int value) { Set(key, PrefType::Int, std::to_string(value)); }

void LocalStoragePreferenceStore::SetFloat(const std::string& key, float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));  // nine digits round-trip a float
    Set(key, PrefType::Float, text);
}

void LocalStoragePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Set(key, PrefType::String, value);
}

void LocalStoragePreferenceStore::DeleteKey(const std::string& key) {
    if (key == INDEX_KEY) return;
    StorageRemove(key.c_str());
    if (types.erase(key)) NoteWrite(SaveIndex());
}

void LocalStoragePreferenceStore::DeleteAll() {
    for (const auto& [key, type] : types) StorageRemove(key.c_str());
    types.clear();
    StorageRemove(INDEX_KEY);
}

} // namespace engine
