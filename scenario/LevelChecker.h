#pragma once
// The level check: plays every stage of a range with every named shape (and, for
// the difficulty measure, with a fixed set of seeded random strokes), each attempt
// in a fresh headless game on the test store, on as many workers as asked.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/Screen.h"
#include "scenario/AttemptRunner.h"

namespace scenario {

struct LevelCheckReport {
    std::vector<std::string> shapes;
    /// stage → one result per shape, in `shapes` order.
    std::map<int, std::vector<AttemptResult>> results;
    /// Random strokes played per stage (0: named shapes only).
    int randomCount = 0;
    /// stage → one result per random stroke, stroke i at index i.
    std::map<int, std::vector<AttemptResult>> randomResults;

    /// stage → why its attempts could not be played (the first such attempt's error),
    /// for the stages where some could not.
    std::map<int, std::string> Errors() const;
    /// Stages that no shape and no random stroke wins.
    std::vector<int> UnwinnableStages() const;
    /// Stages that every named shape that can win anywhere ("dot" never does) wins.
    std::vector<int> TrivialStages() const;
    /// How many stages each named shape wins, in `shapes` order.
    std::vector<int> WinsPerShape() const;
    /// The share of the random strokes that win `stage`, of `family` ("" for all).
    double RandomShare(int stage, const std::string& family = "") const;
    /// The first stroke that wins `stage`, named shapes first (in `shapes` order), then the
    /// random strokes: its label ("circle", "random 17") and its points. Nullopt if none wins.
    std::optional<std::pair<std::string, std::vector<glm::vec2>>> WinningStroke(int stage) const;
    /// The most coins any winning stroke (named or random) collected on `stage`, and the
    /// coins the stage counts; {-1, total} when nothing wins.
    std::pair<int, int> BestCoins(int stage) const;
    /// A winning stroke that collected every coin the stage counts (three stars), in the
    /// order of WinningStroke; nullopt when none did.
    std::optional<std::pair<std::string, std::vector<glm::vec2>>> ThreeStarStroke(int stage) const;
    /// Stages that no stroke wins with every coin.
    std::vector<int> StagesWithoutThreeStars() const;
    /// Pairs of stages on which the random strokes win or fail alike, for more than
    /// `share` of them: {first, second, share alike}, in stage order. Needs random strokes.
    struct AlikePair {
        int first = 0, second = 0;
        double share = 0;
    };
    std::vector<AlikePair> AlikeStages(double share) const;
    /// A row per stage, a column per shape; "WIN" marks a winner, otherwise the reason.
    /// Then the number of winners and the best coins of a win out of the stage's ("4/4").
    /// Ends with a row of each shape's stage count.
    std::string Table() const;
    /// A row per stage: the random strokes' win share, overall and per family, and the named winners.
    std::string DifficultyTable() const;
    /// The same as CSV: stage, all, one column per family, named (share of named shapes that win).
    std::string DifficultyCsv() const;
};

class LevelChecker {
public:
    using Progress = std::function<void(size_t done, size_t total)>;

    /// Plays stages `firstStage`..`lastStage` with `shapes` and `randomCount` random strokes
    /// on `workers` workers (1: on this thread). The report does not depend on `workers`.
    /// Every attempt is played on a screen of `screen` pixels.
    static LevelCheckReport Run(int firstStage, int lastStage, const std::vector<std::string>& shapes, int randomCount,
                                int workers, const Progress& progress,
                                glm::ivec2 screen = {engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT});
};

} // namespace scenario
