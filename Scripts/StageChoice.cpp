#include "Scripts/StageChoice.h"

namespace {
thread_local std::optional<int> chosen;
}

void StageChoice::Choose(int stage, int currentStage) {
    if (stage >= 1 && stage < currentStage)
        chosen = stage;
    else
        chosen.reset();
}

std::optional<int> StageChoice::Chosen() { return chosen; }

void StageChoice::Clear() { chosen.reset(); }
