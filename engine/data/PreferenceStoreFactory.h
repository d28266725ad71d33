#pragma once
// Opens the player's preference store in a data directory.
//
//   auto dir = engine::ResolveDataDirectory(flags.dataDir);
//   engine::PreferenceStore::Install(engine::OpenPreferenceStore(dir));
//
// Never fails and never throws:
// - a damaged prefs.db (corrupt, not a database, failing its quick check) is moved
//   aside as prefs.db.corrupt-YYYYMMDD-HHMMSS (with its -wal/-shm files), a fresh
//   store is created, and one error line names both files;
// - a store file that can be read but not written (a read-only file or folder) is
//   opened for reading: what it holds is played, changes stay in memory, and one
//   warning says that progress cannot be saved (IsPersistent() is false);
// - a directory that cannot be created or written, with nothing readable in it,
//   gives an error line naming it and an in-memory store: nothing is saved this session.
#include <filesystem>
#include <memory>

#include "engine/data/PreferenceStore.h"

namespace engine {

/// Creates `dataDir` if needed and opens (or creates) the store file in it.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dataDir);

} // namespace engine
