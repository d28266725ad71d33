#include "Scripts/progress/UnreadableRecord.h"

#include "engine/data/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/Timestamp.h"

namespace Project {

namespace {

constexpr std::size_t QUOTE_CHARS = 200; // of an unreadable value quoted in a warning

} // namespace

bool KeepUnreadableAside(const std::string& key, const std::string& what, const std::string& why) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    std::string old = store.Describe(key, QUOTE_CHARS);
    std::string base = key + ".unreadable-" + engine::LocalTimestamp(), aside = base;
    for (int n = 2; store.HasKey(aside); ++n) aside = base + "-" + std::to_string(n);
    if (store.RenameKey(key, aside)) {
        engine::Log::Warning(what, " stored under \"", key, "\" cannot be read (", why, "); kept it as \"", aside,
                             "\" and starting from a fresh record. The unreadable value was: ", old);
        return true;
    }
    engine::Log::Warning(what, " stored under \"", key, "\" cannot be read (", why,
                         ") nor kept aside (the store did not take the copy); starting from a fresh record, which "
                         "replaces it at the next save. The unreadable value was: ",
                         old);
    return false;
}

} // namespace Project
