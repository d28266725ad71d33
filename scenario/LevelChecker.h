#pragma once
// The level check: plays every stage of a range with every named shape, each in a
// fresh headless game on the test store, and tells which shapes win.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scenario/AttemptRunner.h"

namespace scenario {

struct LevelCheckReport {
    std::vector<std::string> shapes;
    /// stage → one result per shape, in `shapes` order.
    std::map<int, std::vector<AttemptResult>> results;

    /// Stages that no shape wins.
    std::vector<int> UnwinnableStages() const;
    /// Stages that every shape wins.
    std::vector<int> TrivialStages() const;
    /// A row per stage, a column per shape; "WIN" marks a winner, otherwise the reason.
    std::string Table() const;
};

class LevelChecker {
public:
    /// `progress` is called after each attempt (for a progress line).
    static LevelCheckReport Run(int firstStage, int lastStage, const std::vector<std::string>& shapes,
                                const std::function<void(int stage, const std::string& shape, const AttemptResult&)>& progress);
    /// One attempt of `stage` with the named shape in a fresh headless game.
    static AttemptResult PlayOnce(int stage, const std::string& shape);
};

} // namespace scenario
