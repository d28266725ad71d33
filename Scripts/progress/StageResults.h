#pragma once
// The best result of every stage the player has won, kept beside the progress
// record under a key of its own. Stored form (compact, stages in ascending order):
//   {"stages":[{"stage":3,"stars":3,"coins":10,"time":14.9}]}
// `time` is the shortest winning run in game seconds, to the hundredth. A stage
// that was never won has no entry.
#include <optional>
#include <string>
#include <vector>

namespace Project {

struct StageResult {
    int stage = 0;
    int stars = 0;   ///< 1 to 3
    int coins = 0;   ///< the most coins of one winning run
    double time = 0; ///< the shortest winning run, game seconds

    template <class V> void Reflect(V& v) {
        v("stage", stage);
        v("stars", stars);
        v("coins", coins);
        v("time", time);
    }
};

struct StageResults {
    std::vector<StageResult> stages;

    template <class V> void Reflect(V& v) { v("stages", stages); }

    /// Three stars for every coin, two for at least half of them, one otherwise.
    /// A course without coins counts as all collected.
    static int StarsFor(int collected, int total);

    /// What a win changed in the stage's entry.
    struct Change {
        bool isFirst = false; ///< the stage had no entry
        bool isMoreStars = false;
        bool isMoreCoins = false;
        bool isFaster = false;
        /// Beats a stored result on stars or coins (the win panel's "NEW BEST").
        bool IsNewBest() const { return isMoreStars || isMoreCoins; }
        bool IsAny() const { return isFirst || isMoreStars || isMoreCoins || isFaster; }
    };
    /// Folds one win into the stage's entry: each of stars, coins and time keeps its
    /// best (they may come from different runs). Stages stay in ascending order.
    Change RecordWin(int stage, int stars, int coins, double seconds);
    /// The stage's entry, or none when it was never won.
    const StageResult* Find(int stage) const;

    std::string ToJson() const;
    /// The record in `text`, or none: empty text, text that is not a JSON object, no
    /// `stages` list, an entry that lacks a member or holds one of the wrong type, or
    /// an entry no win can have written (stage below 1, stars outside 1 to 3, negative
    /// coins or time, a stage listed twice). `why` says what was wrong.
    static std::optional<StageResults> FromJson(const std::string& text, std::string& why);
};

} // namespace Project
