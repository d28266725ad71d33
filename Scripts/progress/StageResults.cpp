#include "Scripts/progress/StageResults.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/data/JsonRecord.h"

namespace Project {

namespace {

/// Hundredths, as the bot's result line prints them: the stored text stays short
/// ("14.9", not "14.899999999999999") and reads back to the same value.
double RoundedSeconds(double seconds) { return std::round(std::max(seconds, 0.0) * 100.0) / 100.0; }

} // namespace

int StageResults::StarsFor(int collected, int total) {
    if (total <= 0 || collected >= total) return 3;
    return 2 * collected >= total ? 2 : 1;
}

const StageResult* StageResults::Find(int stage) const {
    for (const StageResult& entry : stages)
        if (entry.stage == stage) return &entry;
    return nullptr;
}

StageResults::Change StageResults::RecordWin(int stage, int stars, int coins, double seconds) {
    stars = std::clamp(stars, 1, 3);
    coins = std::max(coins, 0);
    seconds = RoundedSeconds(seconds);
    Change change;
    auto at =
        std::lower_bound(stages.begin(), stages.end(), stage, [](const StageResult& entry, int s) { return entry.stage < s; });
    if (at == stages.end() || at->stage != stage) {
        stages.insert(at, StageResult{stage, stars, coins, seconds});
        change.isFirst = true;
        return change;
    }
    if (stars > at->stars) at->stars = stars, change.isMoreStars = true;
    if (coins > at->coins) at->coins = coins, change.isMoreCoins = true;
    if (seconds < at->time) at->time = seconds, change.isFaster = true;
    return change;
}

std::string StageResults::ToJson() const { return engine::JsonRecord::Write(*this); }

std::optional<StageResults> StageResults::FromJson(const std::string& text, std::string& why) {
    auto refuse = [&why](std::string reason) -> std::optional<StageResults> {
        why = std::move(reason);
        return std::nullopt;
    };
    StageResults record;
    std::vector<std::string> missing;
    if (!engine::JsonRecord::Read(text, record, missing, why)) return std::nullopt;
    // A missing member would read as its default (stage 0, no stars): an entry the
    // game never writes, so the text is not one of ours.
    if (!missing.empty()) return refuse("member \"" + missing.front() + "\" is missing");
    std::set<int> seen;
    for (size_t i = 0; i < record.stages.size(); ++i) {
        const StageResult& e = record.stages[i];
        const std::string at = "stages[" + std::to_string(i) + "]";
        if (e.stage < 1) return refuse(at + ".stage " + std::to_string(e.stage) + " is below 1");
        if (e.stars < 1 || e.stars > 3) return refuse(at + ".stars " + std::to_string(e.stars) + " is not 1 to 3");
        if (e.coins < 0) return refuse(at + ".coins " + std::to_string(e.coins) + " is negative");
        if (!(e.time >= 0) || !std::isfinite(e.time)) return refuse(at + ".time is negative or not a number");
        if (!seen.insert(e.stage).second) return refuse("stage " + std::to_string(e.stage) + " is listed twice");
    }
    std::sort(record.stages.begin(), record.stages.end(),
              [](const StageResult& a, const StageResult& b) { return a.stage < b.stage; });
    return record;
}

} // namespace Project
