#include "engine/data/PreferenceStoreFactory.h"

#include <optional>
#include <string>
#include <system_error>

#include "engine/data/Log.h"
#include "engine/data/Timestamp.h"
#include "engine/data/MemoryPreferenceStore.h"
#include "engine/data/ReadOnlyPreferenceStore.h"
#include "engine/data/sqlite/SqlitePreferenceStore.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* const SIDE_FILE_SUFFIXES[] = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Renames `file` and its side files to a free name next to it; returns that name,
// or none (with `why`) when the file could not be moved out of the way.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
    std::string base = file.filename().string() + ".corrupt-" + engine::LocalTimestamp();
    fs::path aside = file.parent_path() / base;
    for (int n = 2; Exists(aside) || Exists(WithSuffix(aside, "-wal")); ++n)
        aside = file.parent_path() / (base + "-" + std::to_string(n));

    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        why = "cannot rename it: " + ec.message();
        return std::nullopt;
    }
    for (const char* suffix : SIDE_FILE_SUFFIXES) {
        fs::path side = WithSuffix(file, suffix);
        if (!Exists(side)) continue;
        fs::rename(side, WithSuffix(aside, suffix), ec);
        // A write-ahead log left behind would be replayed into the fresh database.
        if (ec) fs::remove(side, ec);
        if (ec) {
            why = "cannot move " + side.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

// Nothing to read and nowhere to write: every change stays in memory and counts as
// refused, so the game says that progress cannot be saved.
std::unique_ptr<PreferenceStore> InMemory() {
    return std::make_unique<ReadOnlyPreferenceStore>(std::make_unique<MemoryPreferenceStore>());
}

} // namespace

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const fs::path& dataDir) {
    const char* const memoryOnly = "; preferences are kept in memory only this session";
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir)) {
        Log::Error("cannot create data directory \"", dataDir.string(),
                   "\": ", ec ? ec.message() : std::string("not a directory"), memoryOnly);
        return InMemory();
    }

    fs::path file = dataDir / SqlitePreferenceStore::FILE_NAME;
    auto opened = SqlitePreferenceStore::Open(file);
    if (opened.status == SqlitePreferenceStore::OpenStatus::Ok) return std::move(opened.store);
    if (opened.status == SqlitePreferenceStore::OpenStatus::Failed) {
        // Progress that can still be read must not be hidden behind a fresh record.
        auto readable = SqlitePreferenceStore::OpenReadOnly(file);
        if (readable.status == SqlitePreferenceStore::OpenStatus::Ok) {
            Log::Warning("cannot write preferences in data directory \"", dataDir.string(), "\" (", file.filename().string(),
                         ": ", opened.why, "); playing from what is stored there, but progress cannot be saved this session");
            return std::make_unique<ReadOnlyPreferenceStore>(std::move(readable.store));
        }
        Log::Error("cannot write preferences in data directory \"", dataDir.string(), "\" (", file.filename().string(), ": ",
                   opened.why, ")", memoryOnly);
        return InMemory();
    }

    std::string whyNotMoved;
    auto movedTo = MoveAside(file, whyNotMoved);
    if (!movedTo) {
        Log::Error("preference file \"", file.string(), "\" is damaged (", opened.why, ") and ", whyNotMoved, memoryOnly);
        return InMemory();
    }
    const fs::path& aside = *movedTo;
    auto fresh = SqlitePreferenceStore::Open(file);
    if (fresh.status != SqlitePreferenceStore::OpenStatus::Ok) {
        Log::Error("preference file \"", file.string(), "\" was damaged (", opened.why, "), moved it to \"", aside.string(),
                   "\", but cannot create a fresh one: ", fresh.why, memoryOnly);
        return InMemory();
    }
    Log::Error("preference file \"", file.string(), "\" was damaged (", opened.why, "); moved it to \"", aside.string(),
               "\" and started with empty preferences");
    return std::move(fresh.store);
}

} // namespace engine
