#pragma once
// The seeded generator of level content: Knuth's subtractive method, so a seed
// always yields the same sequence, on every platform.
//
//   engine::SubtractiveRandom random(levelSeed);
//   int column = random.Next(8);          // 0..7
//   double roll = random.NextDouble();    // [0, 1)
//
// Seeds s and -s give the same sequence. Every call draws exactly one sample,
// whatever its arguments, so sequences stay aligned.
#include <cstdint>

namespace engine {

class SubtractiveRandom {
public:
    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;

    explicit SubtractiveRandom(int32_t seed);

    /// An integer in [0, 2147483647).
    int32_t Next();
    /// An integer in [0, maxValue); 0 when maxValue <= 0.
    int32_t Next(int32_t maxValue);
    /// An integer in [minValue, maxValue); minValue when maxValue <= minValue.
    int32_t Next(int32_t minValue, int32_t maxValue);
    /// A double in [0, 1).
    double NextDouble();

private:
    int32_t Sample();

    int32_t state[56];
    int inext = 0;
    int inextp = 21;
};

} // namespace engine
