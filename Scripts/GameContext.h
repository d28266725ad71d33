#pragma once
// The stage number handed to a new game view.
class GameContext {
public:
    explicit GameContext(int stage) : stageNumber(stage) {}
    int stage() const { return stageNumber; }

private:
    int stageNumber;
};
