#pragma once
// The stored progress record. Stored form: {"currentStage":1,"numberOfCoins":0}.
#include <optional>
#include <string>
#include <vector>

namespace Project {

struct PlayerTransaction {
    /// The last stage there is: a win there keeps it. A stored stage beyond it was
    /// not written by the game.
    static constexpr int MAX_STAGE = 1000000;

    int currentStage = 1;  ///< the stage the player plays next
    int numberOfCoins = 0; ///< stored coin total; the game never changes it

    template <class V> void Reflect(V& v) {
        v("currentStage", currentStage);
        v("numberOfCoins", numberOfCoins);
    }

    /// Compact JSON, members in declaration order.
    std::string ToJson() const;
    /// The record in `text`, or none: empty text, text that is not a JSON object,
    /// no `currentStage`, members of the wrong type, a stage outside 1..MAX_STAGE or
    /// negative coins (no such progress exists). `why` says what was wrong. A missing
    /// `numberOfCoins` keeps its default and is named in `defaulted`.
    static std::optional<PlayerTransaction> FromJson(const std::string& text, std::vector<std::string>& defaulted,
                                                     std::string& why);
    /// As above, for a caller that does not ask which members were defaulted.
    static std::optional<PlayerTransaction> FromJson(const std::string& text, std::string& why);
};

} // namespace Project
