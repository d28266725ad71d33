#pragma once
// The store of the best result per stage, beside the progress store and in the
// same preference store, under a key of its own ("StageResults" for the game,
// "TestStageResults" beside the test progress store). It loads on construction;
// RecordWin folds a win in and writes the record at once when anything improved,
// so the result is on disk before the win panel shows it.
//
// A missing record (or an empty text) reads as no results and is first written by a win. An
// unreadable one is kept aside under "<key>.unreadable-<time>" with one warning,
// and an empty record takes its place: the game plays on.
#include <string>

#include "Scripts/progress/StageResults.h"

namespace Project {

class StageResultsManager {
public:
    static inline const char* SAVE_KEY = "StageResults";
    static inline const char* TEST_SAVE_KEY = "TestStageResults";

    /// Loads the record under `saveKey`; with `isFresh` the stored one is erased
    /// first (the test store starts empty, as the test progress store does).
    explicit StageResultsManager(std::string saveKey, bool isFresh = false);
    StageResultsManager(const StageResultsManager&) = delete;
    StageResultsManager& operator=(const StageResultsManager&) = delete;

    const std::string& GetSaveKey() const { return saveKey; }
    void Load();
    void Save();
    /// Removes the stored record; the live one becomes empty.
    void Delete();

    /// Folds a win into the record (StageResults::RecordWin) and saves it when
    /// anything changed.
    StageResults::Change RecordWin(int stage, int stars, int coins, double seconds);

    StageResults data;

private:
    std::string saveKey;
};

} // namespace Project
