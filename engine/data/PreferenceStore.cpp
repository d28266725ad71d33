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

const char* PrefTypeName(PrefType type) {
    switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    }
    return "?";
}

} // namespace engine
