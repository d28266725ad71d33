#include "Scripts/progress/PlayerTransaction.h"

#include "engine/data/JsonRecord.h"

namespace Project {

std::string PlayerTransaction::ToJson() const { return engine::JsonRecord::Write(*this); }

std::optional<PlayerTransaction> PlayerTransaction::FromJson(const std::string& text, std::string* why,
                                                             std::vector<std::string>* defaulted) {
    if (why) why->clear();
    if (defaulted) defaulted->clear();
    if (text.empty()) return std::nullopt;
    PlayerTransaction record;
    std::string reason;
    std::vector<std::string> missing;
    if (!engine::JsonRecord::Read(text, record, &reason, &missing)) {
        if (why) *why = reason;
        return std::nullopt;
    }
    // Without its stage the record says nothing about the player's progress:
    // stage 1 would silently replace it.
    for (const auto& member : missing)
        if (member == "currentStage") {
            if (why) *why = "member \"currentStage\" is missing";
            return std::nullopt;
        }
    if (defaulted) *defaulted = std::move(missing);
    if (record.currentStage < 1 || record.currentStage > MAX_STAGE) {
        if (why)
            *why = "currentStage " + std::to_string(record.currentStage) + " is not a stage (1 to " + std::to_string(MAX_STAGE) +
                   ")";
        return std::nullopt;
    }
    if (record.numberOfCoins < 0) {
        if (why) *why = "numberOfCoins " + std::to_string(record.numberOfCoins) + " is below 0";
        return std::nullopt;
    }
    return record;
}

} // namespace Project
