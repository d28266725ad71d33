#include "scenario/LevelChecker.h"

#include <cstdio>
#include <sstream>

#include "Scripts/GameRegistration.h"
#include "scenario/GameSession.h"
#include "scenario/StrokeShapes.h"

namespace scenario {

std::vector<int> LevelCheckReport::UnwinnableStages() const {
    std::vector<int> stages;
    for (auto& [stage, row] : results) {
        bool any = false;
        for (auto& r : row) any = any || r.win;
        if (!any) stages.push_back(stage);
    }
    return stages;
}

std::vector<int> LevelCheckReport::TrivialStages() const {
    std::vector<int> stages;
    for (auto& [stage, row] : results) {
        bool all = !row.empty();
        for (auto& r : row) all = all && r.win;
        if (all) stages.push_back(stage);
    }
    return stages;
}

std::string LevelCheckReport::Table() const {
    std::ostringstream out;
    char cell[32];
    out << "stage ";
    for (auto& s : shapes) {
        std::snprintf(cell, sizeof cell, "%-9s", s.c_str());
        out << cell;
    }
    out << "winners\n";
    for (auto& [stage, row] : results) {
        std::snprintf(cell, sizeof cell, "%5d ", stage);
        out << cell;
        int winners = 0;
        for (auto& r : row) {
            std::snprintf(cell, sizeof cell, "%-9s", r.win ? "WIN" : r.reason.c_str());
            out << cell;
            winners += r.win ? 1 : 0;
        }
        out << winners << "\n";
    }
    return out.str();
}

AttemptResult LevelChecker::PlayOnce(int stage, const std::string& shape) {
    GameSession session;
    auto stroke = StrokeShapes::Get(shape);
    std::string error;
    auto result = stroke ? AttemptRunner::Play(session.App(), *stroke, stage, error) : std::nullopt;
    if (!result) {
        AttemptResult failed;
        failed.stage = stage;
        failed.reason = "error";
        return failed;
    }
    return *result;
}

LevelCheckReport LevelChecker::Run(int firstStage, int lastStage, const std::vector<std::string>& shapes,
                                   const std::function<void(int, const std::string&, const AttemptResult&)>& progress) {
    LevelCheckReport report;
    report.shapes = shapes;
    for (int stage = firstStage; stage <= lastStage; ++stage)
        for (auto& shape : shapes) {
            AttemptResult r = PlayOnce(stage, shape);
            report.results[stage].push_back(r);
            if (progress) progress(stage, shape, r);
        }
    return report;
}

} // namespace scenario
