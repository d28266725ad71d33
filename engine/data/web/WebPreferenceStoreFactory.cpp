// OpenPreferenceStore in the browser build: the page's localStorage. The data
// directory only matters where there is no page (the headless build in node):
// there the store is kept in memory, as the level checker and the bot need
// nothing more.
#include "engine/data/PreferenceStoreFactory.h"

#include <system_error>

#include "engine/data/Log.h"
#include "engine/data/MemoryPreferenceStore.h"
#include "engine/data/web/LocalStoragePreferenceStore.h"

namespace engine {

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir) {
    // Event logs of the SDK layers are written into the data directory.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (auto store = LocalStoragePreferenceStore::Open()) return store;
    if (ec) Log::Warning("cannot create data directory \"", dataDir.string(), "\": ", ec.message());
    Log::Message("no page storage here: preferences are kept in memory only this session");
    return std::make_unique<MemoryPreferenceStore>();
}

} // namespace engine
