#include "engine/data/Random.h"

#include <algorithm>

#include "engine/data/Log.h"

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

Random::State StateFromSeed(uint32_t seed) {
    // xorshift needs well-mixed, non-zero words even for tiny seeds.
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    Random::State state{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                        static_cast<uint32_t>(b >> 32)};
    if (state == Random::State{}) state.w = 1;
    return state;
}

Random::State& Current() {
    thread_local Random::State state = StateFromSeed(Random::DEFAULT_SEED);
    return state;
}

} // namespace

uint32_t Random::NextBits() {
    State& s = Current();
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift with rejection of the few low products that would bias the result.
    uint64_t product = static_cast<uint64_t>(NextBits()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextBits()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float Random::Value() {
    // Dividing by 2^32 - 1 (not 2^32) makes both 0 and 1 reachable.
    return static_cast<float>(NextBits() * (1.0 / 4294967295.0));
}

float Random::Range(float min, float max) {
    float t = Value();
    if (t == 1.0f) return max; // min + (max - min) need not round to max
    float value = min + (max - min) * t;
    // Rounding can step just past an end; keep the result between the bounds.
    float lo = std::min(min, max), hi = std::max(min, max);
    return std::clamp(value, lo, hi);
}

void Random::InitState(uint32_t seed) { Current() = StateFromSeed(seed); }

Random::State Random::GetState() { return Current(); }

void Random::SetState(const State& state) {
    if (state == State{}) {
        Log::Warning("Random::SetState: an all-zero state is invalid; using the default seed");
        Current() = StateFromSeed(DEFAULT_SEED);
        return;
    }
    Current() = state;
}

} // namespace engine
