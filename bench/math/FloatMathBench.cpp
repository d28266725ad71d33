// Cost of the engine's own float trigonometry against the C library's, per call,
// over arguments typical of the game (angles within a few turns, ratios near 1)
// and over huge arguments (the bit-by-bit reduction).
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/math/FloatMath.h"

namespace {

// Times pairs of functions, engine and C library, over the same precomputed inputs. Inputs fills
// an array before timing starts, and RunUnary or RunBinary sums the function's results over it, so
// one benchmark iteration is a whole pass of 4096 calls. The loop and the addition cost both sides
// alike.
constexpr int INPUT_COUNT = 4096;

std::vector<float> Inputs(float low, float high) {
    std::vector<float> xs(INPUT_COUNT);
    // The unsigned product wraps, which does no harm because 4096 divides 2^32. The multiplier is
    // odd, so the remainders visit 0 to 4095 once each in scattered order: i = 1 gives 2481, which
    // for -10 to 10 is about 2.11. The high end itself is not an index the formula reaches.
    for (int i = 0; i < INPUT_COUNT; ++i)
        xs[i] = low + (high - low) * static_cast<float>(i * 2654435761u % INPUT_COUNT) / INPUT_COUNT;
    return xs;
}

template <typename Function> void RunUnary(benchmark::State& state, Function function, float low, float high) {
    const std::vector<float> xs = Inputs(low, high);
    for (auto _ : state) {
        float sum = 0.0f;
        for (float x : xs) sum += function(x);
        // Using the sum keeps the compiler from dropping the calls.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * INPUT_COUNT);
}

template <typename Function> void RunBinary(benchmark::State& state, Function function) {
    const std::vector<float> ys = Inputs(-3.0f, 3.0f), xs = Inputs(-2.0f, 4.0f);
    for (auto _ : state) {
        float sum = 0.0f;
        // Both arrays share one order, so equal indices would always give x = y + 1. The stride of
        // 7 breaks that tie, and being odd it still reads each x once per pass.
        for (int i = 0; i < INPUT_COUNT; ++i) sum += function(ys[i], xs[(i * 7) % INPUT_COUNT]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * INPUT_COUNT);
}

// The C library's functions through a pointer-free lambda so that both sides are called the same way.
#define TUMBLE_UNARY_PAIR(NAME, OURS, SYSTEM, LOW, HIGH)                                                                         \
    void NAME##_Engine(benchmark::State& s) {                                                                                    \
        RunUnary(                                                                                                                \
            s, [](float x) { return OURS(x); }, LOW, HIGH);                                                                      \
    }                                                                                                                            \
    void NAME##_System(benchmark::State& s) {                                                                                    \
        RunUnary(                                                                                                                \
            s, [](float x) { return SYSTEM(x); }, LOW, HIGH);                                                                    \
    }                                                                                                                            \
    BENCHMARK(NAME##_Engine);                                                                                                    \
    BENCHMARK(NAME##_System);

// Each line registers two benchmarks, such as Sin_Engine and Sin_System. Asin and Acos stay within
// their domain of -1 to 1. SinHuge is spaced linearly, about 2.4e26 apart, so all its inputs but
// the first lie far above 1e20.
TUMBLE_UNARY_PAIR(Sin, engine::math::Sin, std::sin, -10.0f, 10.0f)
TUMBLE_UNARY_PAIR(Cos, engine::math::Cos, std::cos, -10.0f, 10.0f)
TUMBLE_UNARY_PAIR(Tan, engine::math::Tan, std::tan, -10.0f, 10.0f)
TUMBLE_UNARY_PAIR(Asin, engine::math::Asin, std::asin, -1.0f, 1.0f)
TUMBLE_UNARY_PAIR(Acos, engine::math::Acos, std::acos, -1.0f, 1.0f)
TUMBLE_UNARY_PAIR(Atan, engine::math::Atan, std::atan, -20.0f, 20.0f)
TUMBLE_UNARY_PAIR(SinHuge, engine::math::Sin, std::sin, 1e20f, 1e30f)

void Atan2_Engine(benchmark::State& s) {
    RunBinary(s, [](float y, float x) { return engine::math::Atan2(y, x); });
}
void Atan2_System(benchmark::State& s) {
    RunBinary(s, [](float y, float x) { return std::atan2(y, x); });
}
BENCHMARK(Atan2_Engine);
BENCHMARK(Atan2_System);

} // namespace
