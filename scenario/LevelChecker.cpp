#include "scenario/LevelChecker.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>

#include "scenario/AttemptPool.h"
#include "scenario/RandomStrokes.h"
#include "scenario/StrokeShapes.h"

namespace scenario {

namespace {
/// A named shape that cannot make a body, so it wins nowhere and takes no part in "won by every shape".
constexpr const char* NO_BODY_SHAPE = "dot";
} // namespace

std::vector<int> LevelCheckReport::UnwinnableStages() const {
    std::vector<int> stages;
    for (auto& [stage, row] : results) {
        bool any = false;
        for (auto& r : row) any = any || r.win;
        auto random = randomResults.find(stage);
        if (random != randomResults.end())
            for (auto& r : random->second) any = any || r.win;
        if (!any) stages.push_back(stage);
    }
    return stages;
}

std::vector<int> LevelCheckReport::TrivialStages() const {
    std::vector<int> stages;
    for (auto& [stage, row] : results) {
        bool every = true, counted = false;
        for (size_t i = 0; i < row.size(); ++i) {
            if (shapes[i] == NO_BODY_SHAPE) continue;
            counted = true;
            every = every && row[i].win;
        }
        if (counted && every) stages.push_back(stage);
    }
    return stages;
}

std::optional<std::pair<std::string, std::vector<glm::vec2>>> LevelCheckReport::WinningStroke(int stage) const {
    auto named = results.find(stage);
    if (named != results.end())
        for (size_t i = 0; i < named->second.size() && i < shapes.size(); ++i)
            if (named->second[i].win)
                if (auto points = StrokeShapes::Get(shapes[i])) return std::make_pair(shapes[i], *points);
    auto random = randomResults.find(stage);
    if (random != randomResults.end())
        for (size_t i = 0; i < random->second.size(); ++i)
            if (random->second[i].win)
                return std::make_pair("random " + std::to_string(i), RandomStrokes::Make(static_cast<int>(i)).points);
    return std::nullopt;
}

namespace {
/// Calls `visit(label, points, result)` for every attempt played on `stage`: named shapes first, then random strokes.
template <class Visit> void ForEachAttempt(const LevelCheckReport& report, int stage, Visit visit) {
    auto named = report.results.find(stage);
    if (named != report.results.end())
        for (size_t i = 0; i < named->second.size() && i < report.shapes.size(); ++i)
            if (!visit(
                    report.shapes[i], [&] { return StrokeShapes::Get(report.shapes[i]).value_or(std::vector<glm::vec2>{}); },
                    named->second[i]))
                return;
    auto random = report.randomResults.find(stage);
    if (random != report.randomResults.end())
        for (size_t i = 0; i < random->second.size(); ++i)
            if (!visit(
                    "random " + std::to_string(i), [i] { return RandomStrokes::Make(static_cast<int>(i)).points; },
                    random->second[i]))
                return;
}
} // namespace

std::pair<int, int> LevelCheckReport::BestCoins(int stage) const {
    int best = -1, total = 0;
    ForEachAttempt(*this, stage, [&](const std::string&, auto, const AttemptResult& r) {
        total = std::max(total, r.coinTotal);
        if (r.win) best = std::max(best, r.coins);
        return true;
    });
    return {best, total};
}

std::optional<std::pair<std::string, std::vector<glm::vec2>>> LevelCheckReport::ThreeStarStroke(int stage) const {
    std::optional<std::pair<std::string, std::vector<glm::vec2>>> found;
    ForEachAttempt(*this, stage, [&](const std::string& label, auto points, const AttemptResult& r) {
        if (!r.win || r.coins < r.coinTotal) return true;
        found = std::make_pair(label, points());
        return false;
    });
    return found;
}

std::vector<int> LevelCheckReport::StagesWithoutThreeStars() const {
    std::vector<int> stages;
    for (auto& [stage, row] : results)
        if (!ThreeStarStroke(stage)) stages.push_back(stage);
    return stages;
}

std::vector<LevelCheckReport::AlikePair> LevelCheckReport::AlikeStages(double share) const {
    std::vector<AlikePair> pairs;
    for (auto a = randomResults.begin(); a != randomResults.end(); ++a)
        for (auto b = std::next(a); b != randomResults.end(); ++b) {
            size_t n = std::min(a->second.size(), b->second.size());
            if (n == 0) continue;
            size_t same = 0;
            for (size_t i = 0; i < n; ++i) same += a->second[i].win == b->second[i].win ? 1 : 0;
            double alike = static_cast<double>(same) / static_cast<double>(n);
            if (alike > share) pairs.push_back({a->first, b->first, alike});
        }
    return pairs;
}

std::vector<int> LevelCheckReport::WinsPerShape() const {
    std::vector<int> wins(shapes.size(), 0);
    for (auto& [stage, row] : results)
        for (size_t i = 0; i < row.size() && i < wins.size(); ++i) wins[i] += row[i].win ? 1 : 0;
    return wins;
}

double LevelCheckReport::RandomShare(int stage, const std::string& family) const {
    auto it = randomResults.find(stage);
    if (it == randomResults.end()) return 0;
    const auto& families = RandomStrokes::Families();
    int played = 0, won = 0;
    for (size_t i = 0; i < it->second.size(); ++i) {
        if (!family.empty() && families[i % families.size()] != family) continue;
        ++played;
        won += it->second[i].win ? 1 : 0;
    }
    return played ? static_cast<double>(won) / played : 0;
}

std::map<int, std::string> LevelCheckReport::Errors() const {
    std::map<int, std::string> errors;
    for (const auto* all : {&results, &randomResults})
        for (const auto& [stage, list] : *all)
            for (const AttemptResult& r : list)
                if (r.reason == "error" && !errors.count(stage)) errors[stage] = r.error.empty() ? "unknown" : r.error;
    return errors;
}

std::string LevelCheckReport::Table() const {
    std::ostringstream out;
    char cell[32];
    out << "stage ";
    for (auto& s : shapes) {
        std::snprintf(cell, sizeof cell, "%-9s", s.c_str());
        out << cell;
    }
    out << "winners  coins\n";
    for (auto& [stage, row] : results) {
        std::snprintf(cell, sizeof cell, "%5d ", stage);
        out << cell;
        int winners = 0;
        for (auto& r : row) {
            std::snprintf(cell, sizeof cell, "%-9s", r.win ? "WIN" : r.reason.c_str());
            out << cell;
            winners += r.win ? 1 : 0;
        }
        auto [best, total] = BestCoins(stage);
        std::snprintf(cell, sizeof cell, "%-8d %s/%d\n", winners, best < 0 ? "-" : std::to_string(best).c_str(), total);
        out << cell;
    }
    out << "wins  ";
    for (int w : WinsPerShape()) {
        std::snprintf(cell, sizeof cell, "%-9d", w);
        out << cell;
    }
    out << "\n";
    return out.str();
}

std::string LevelCheckReport::DifficultyTable() const {
    std::ostringstream out;
    char cell[48];
    out << "stage  random";
    for (auto& f : RandomStrokes::Families()) {
        std::snprintf(cell, sizeof cell, " %7s", f.c_str());
        out << cell;
    }
    out << "  named\n";
    for (auto& [stage, row] : results) {
        std::snprintf(cell, sizeof cell, "%5d  %5.1f%%", stage, 100 * RandomShare(stage));
        out << cell;
        for (auto& f : RandomStrokes::Families()) {
            std::snprintf(cell, sizeof cell, " %6.1f%%", 100 * RandomShare(stage, f));
            out << cell;
        }
        int winners = 0;
        for (auto& r : row) winners += r.win ? 1 : 0;
        std::snprintf(cell, sizeof cell, "  %d/%zu\n", winners, row.size());
        out << cell;
    }
    return out.str();
}

std::string LevelCheckReport::DifficultyCsv() const {
    std::ostringstream out;
    out << "stage,random";
    for (auto& f : RandomStrokes::Families()) out << "," << f;
    out << ",named\n";
    char cell[32];
    for (auto& [stage, row] : results) {
        out << stage;
        std::snprintf(cell, sizeof cell, ",%.4f", RandomShare(stage));
        out << cell;
        for (auto& f : RandomStrokes::Families()) {
            std::snprintf(cell, sizeof cell, ",%.4f", RandomShare(stage, f));
            out << cell;
        }
        int winners = 0;
        for (auto& r : row) winners += r.win ? 1 : 0;
        std::snprintf(cell, sizeof cell, ",%.4f\n", row.empty() ? 0.0 : static_cast<double>(winners) / row.size());
        out << cell;
    }
    return out.str();
}

LevelCheckReport LevelChecker::Run(int firstStage, int lastStage, const std::vector<std::string>& shapes, int randomCount,
                                   int workers, const Progress& progress, glm::ivec2 screen) {
    LevelCheckReport report;
    report.shapes = shapes;
    report.randomCount = randomCount;
    std::vector<std::vector<glm::vec2>> strokes;
    for (auto& shape : shapes) strokes.push_back(StrokeShapes::Get(shape).value_or(std::vector<glm::vec2>{}));
    for (int i = 0; i < randomCount; ++i) strokes.push_back(RandomStrokes::Make(i).points);

    std::vector<AttemptJob> jobs;
    for (int stage = firstStage; stage <= lastStage; ++stage)
        for (auto& stroke : strokes) jobs.push_back({stage, stroke, "", screen});
    auto results = AttemptPool::Run(jobs, workers, progress);

    size_t k = 0;
    for (int stage = firstStage; stage <= lastStage; ++stage) {
        auto& named = report.results[stage];
        for (size_t i = 0; i < shapes.size(); ++i) named.push_back(results[k++]);
        if (randomCount > 0) {
            auto& random = report.randomResults[stage];
            for (int i = 0; i < randomCount; ++i) random.push_back(results[k++]);
        }
    }
    return report;
}

} // namespace scenario
