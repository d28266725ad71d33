#pragma once
// StageChoice: a stage the player picked on the stage map, to play instead of the
// stored one. The boot makes every game view for it, restarts included, until it
// is won; then the player is back on their stored stage. Choosing the stored
// stage (or a later one, which the map never offers) clears the choice.
#include <optional>

class StageChoice {
public:
    StageChoice() = delete;
    /// `stage` is played from the next game view the boot makes; `currentStage` is the stored one.
    static void Choose(int stage, int currentStage);
    /// The picked stage, while there is one.
    static std::optional<int> Chosen();
    static void Clear();
    static void ResetForTests() { Clear(); }
};
