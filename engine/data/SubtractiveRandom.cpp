#include "engine/data/SubtractiveRandom.h"

#include <climits>
#include <cstdlib>

namespace engine {

namespace {
// For |seed| > MSEED the first table word is negative, and the warm-up
// subtractions can then leave the 32-bit range. The classic generator's integers
// wrap around there; signed overflow is undefined in C++, so wrap explicitly
// (unsigned arithmetic, converted back modulo 2^32).
int32_t WrappingSubtract(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
} // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) : state{} {
    // |INT_MIN| does not fit; it counts as INT_MAX.
    int32_t subtraction = (seed == INT32_MIN) ? INT32_MAX : std::abs(seed);
    int32_t mj = MSEED - subtraction;
    state[55] = mj;
    int32_t mk = 1;
    // Fill the table in a scattered order (21 is coprime with 55).
    for (int i = 1; i < 55; ++i) {
        int ii = (21 * i) % 55;
        state[ii] = mk;
        mk = WrappingSubtract(mj, mk);
        if (mk < 0) mk += MBIG;
        mj = state[ii];
    }
    // Warm up the table so that nearby seeds diverge.
    for (int round = 0; round < 4; ++round) {
        for (int i = 1; i < 56; ++i) {
            state[i] = WrappingSubtract(state[i], state[1 + (i + 30) % 55]);
            if (state[i] < 0) state[i] += MBIG;
        }
    }
    inext = 0;
    inextp = 21;
}

int32_t SubtractiveRandom::Sample() {
    if (++inext >= 56) inext = 1;
    if (++inextp >= 56) inextp = 1;
    int32_t result = state[inext] - state[inextp];
    if (result == MBIG) --result;
    if (result < 0) result += MBIG;
    state[inext] = result;
    return result;
}

double SubtractiveRandom::NextDouble() { return Sample() * (1.0 / MBIG); }

int32_t SubtractiveRandom::Next() { return Sample(); }

int32_t SubtractiveRandom::Next(int32_t maxValue) {
    double value = NextDouble();
    return maxValue <= 0 ? 0 : static_cast<int32_t>(value * maxValue);
}

int32_t SubtractiveRandom::Next(int32_t minValue, int32_t maxValue) {
    double value = NextDouble();
    if (maxValue <= minValue) return minValue;
    // The span may exceed INT32_MAX; it always fits in 64 bits, and so does the result.
    int64_t span = static_cast<int64_t>(maxValue) - minValue;
    return static_cast<int32_t>(minValue + static_cast<int64_t>(value * static_cast<double>(span)));
}

} // namespace engine
