#include "Scripts/progress/PlayerTransaction.h"

#include "engine/data/JsonRecord.h"

namespace Project {

std::string PlayerTransaction::ToJson() const { return engine::JsonRecord::Write(*this); }

std::optional<PlayerTransaction> PlayerTransaction::FromJson(const std::string& text, std::string* why) {
    if (why) why->clear();
    if (text.empty()) return std::nullopt;
    PlayerTransaction record;
    std::string reason;
    if (!engine::JsonRecord::Read(text, record, &reason)) {
        if (why) *why = reason;
        return std::nullopt;
    }
    if (record.currentStage < 1) {
        if (why) *why = "currentStage " + std::to_string(record.currentStage) + " is below 1";
        return std::nullopt;
    }
    return record;
}

} // namespace Project
