#include "Scripts/progress/PlayerTransaction.h"

#include "engine/data/JsonRecord.h"

namespace Project {

std::string PlayerTransaction::ToJson() const { return engine::JsonRecord::Write(*this); }

std::optional<PlayerTransaction> PlayerTransaction::FromJson(const std::string& text, std::vector<std::string>& defaulted,
                                                             std::string& why) {
    defaulted.clear();
    PlayerTransaction record;
    std::vector<std::string> missing;
    if (!engine::JsonRecord::Read(text, record, missing, why)) return std::nullopt;
    // Without its stage the record says nothing about the player's progress:
    // stage 1 would silently replace it.
    for (const auto& member : missing)
        if (member == "currentStage") {
            why = "member \"currentStage\" is missing";
            return std::nullopt;
        }
    defaulted = std::move(missing);
    if (record.currentStage < 1 || record.currentStage > MAX_STAGE) {
        why = "currentStage " + std::to_string(record.currentStage) + " is not a stage (1 to " + std::to_string(MAX_STAGE) + ")";
        return std::nullopt;
    }
    if (record.numberOfCoins < 0) {
        why = "numberOfCoins " + std::to_string(record.numberOfCoins) + " is below 0";
        return std::nullopt;
    }
    return record;
}

std::optional<PlayerTransaction> PlayerTransaction::FromJson(const std::string& text, std::string& why) {
    std::vector<std::string> defaulted;
    return FromJson(text, defaulted, why);
}

} // namespace Project
