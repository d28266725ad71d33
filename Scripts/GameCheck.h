#pragma once
// Plays one stage directly, without the boot, and replays that same stage on
// every restart. The stage runs on the test progress store.
namespace Check::Game {

class GameCheck {
public:
    GameCheck() = delete;
    static void PlayStage(int stage);

private:
    static void InstantiateStage(int stage);
};

} // namespace Check::Game
