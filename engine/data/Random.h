#pragma once
// The game's global random generator: the same numbers on every platform and
// standard library, and a state that can be saved and restored for replays.
//
//   int lane = engine::Random::Range(0, 3);          // 0, 1 or 2
//   float x = engine::Random::Range(-1.0f, 1.0f);   // -1 and 1 included
//   if (engine::Random::Value() < 0.25f) ...
//
//   auto saved = engine::Random::GetState();        // replay from here later
//   engine::Random::SetState(saved);
//
// It starts from DEFAULT_SEED, so headless runs are deterministic; the Application
// reseeds it from the clock for play in a visible window (see
// Application::RandomSeedFor). Not thread-safe (game thread only).
#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr uint32_t DEFAULT_SEED = 0x5eed1e55u;

    /// xorshift128 state; never all zero.
    struct State {
        uint32_t x = 0, y = 0, z = 0, w = 0;
        bool operator==(const State&) const = default;
    };

    /// An integer in [min, max): the upper bound is excluded. Returns min without
    /// drawing when max <= min. Unbiased for every span.
    static int Range(int min, int max);
    /// A float in [min, max]: both ends included.
    static float Range(float min, float max);
    /// A float in [0, 1], both ends included.
    static float Value();

    /// Reseeds; equal seeds give equal sequences.
    static void InitState(uint32_t seed);
    static State GetState();
    /// Restores a state from GetState. An all-zero state (which would yield only
    /// zeros) is refused with a warning and replaced by the DEFAULT_SEED state.
    static void SetState(const State& state);

private:
    static uint32_t NextBits();
};

} // namespace engine
