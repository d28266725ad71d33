#include "engine/data/PreferenceStore.h"

#include "engine/data/MemoryPreferenceStore.h"

namespace engine {

namespace {
std::unique_ptr<PreferenceStore>& Installed() {
    thread_local std::unique_ptr<PreferenceStore> store;
    return store;
}
} // namespace

PreferenceStore& PreferenceStore::Current() {
    auto& store = Installed();
    if (!store) store = std::make_unique<MemoryPreferenceStore>();
    return *store;
}

void PreferenceStore::Install(std::unique_ptr<PreferenceStore> store) { Installed() = std::move(store); }

void PreferenceStore::ResetForTests() { Installed().reset(); }

bool PreferenceStore::RenameKey(const std::string& from, const std::string& to) {
    auto type = TypeOf(from);
    if (!type || HasKey(to) || from == to) return false;
    // The original goes only once its copy reads back: a store that refused the
    // write (full, read-only) keeps it where it was.
    bool isCopied = false;
    switch (*type) {
    case PrefType::Int:
        if (auto v = GetInt(from)) SetInt(to, *v), isCopied = GetInt(to) == v;
        break;
    case PrefType::Float:
        if (auto v = GetFloat(from)) SetFloat(to, *v), isCopied = GetFloat(to) == v;
        break;
    case PrefType::String:
        if (auto v = GetString(from)) SetString(to, *v), isCopied = GetString(to) == v;
        break;
    }
    if (!isCopied) return false;
    DeleteKey(from);
    return true;
}

std::string PreferenceStore::Describe(const std::string& key, std::size_t maxChars) const {
    auto type = TypeOf(key);
    if (!type) return HasKey(key) ? "a value of no known type" : "";
    switch (*type) {
    case PrefType::Int:
        if (auto v = GetInt(key)) return "int " + std::to_string(*v);
        break;
    case PrefType::Float:
        if (auto v = GetFloat(key)) return "float " + std::to_string(*v);
        break;
    case PrefType::String:
        if (auto v = GetString(key)) return "string \"" + ShortenForMessage(*v, maxChars) + "\"";
        break;
    }
    return std::string("a value that does not read as ") + PrefTypeName(*type);
}

std::string ShortenForMessage(const std::string& text, std::size_t maxChars) {
    return text.size() <= maxChars ? text : text.substr(0, maxChars) + "...";
}

const char* PrefTypeName(PrefType type) {
    switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    }
    return "?";
}

} // namespace engine
