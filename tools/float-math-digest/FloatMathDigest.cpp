// Prints one digest per function of the engine's float trigonometry over a fixed
// grid of inputs (every binade, huge arguments included). Built natively and in
// the browser build: a test runs both (the second in node) and compares the
// lines, so a single differing bit on either platform shows.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/math/FloatMath.h"

namespace {

struct Digest {
    uint64_t hash = 1469598103934665603ull; // FNV-1a over the result bits
    long count = 0;
    void Add(float result) {
        uint32_t b = engine::math::BitsOf(result);
        if ((b & 0x7fffffffu) > 0x7f800000u) b = 0x7fc00000u; // any NaN is a NaN: payloads may differ
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((b >> (8 * i)) & 0xffu)) * 1099511628211ull;
        ++count;
    }
};

void PrintUnary(const char* name, float (*function)(float), uint32_t limitBits, uint32_t stride) {
    Digest d;
    for (uint64_t b = 0; b <= limitBits; b += stride) {
        const float x = engine::math::FloatFromBits(static_cast<uint32_t>(b));
        d.Add(function(x));
        d.Add(function(-x));
    }
    std::printf("%-6s %8ld %016llx\n", name, d.count, static_cast<unsigned long long>(d.hash));
}

} // namespace

int main() {
    constexpr uint32_t EVERY_FLOAT = 0x7f800000u; // up to +inf
    constexpr uint32_t ONE = 0x3f800000u;
    PrintUnary("sin", engine::math::Sin, EVERY_FLOAT, 509);
    PrintUnary("cos", engine::math::Cos, EVERY_FLOAT, 509);
    PrintUnary("tan", engine::math::Tan, EVERY_FLOAT, 509);
    PrintUnary("asin", engine::math::Asin, ONE + 4096, 251);
    PrintUnary("acos", engine::math::Acos, ONE + 4096, 251);
    PrintUnary("atan", engine::math::Atan, EVERY_FLOAT, 509);
    Digest d;
    for (uint32_t by = 0; by <= EVERY_FLOAT; by += EVERY_FLOAT / 1500)
        for (uint32_t bx = 0; bx <= EVERY_FLOAT; bx += EVERY_FLOAT / 1500)
            for (int signs = 0; signs < 4; ++signs) {
                const float y = engine::math::FloatFromBits(by | ((signs & 1u) << 31)),
                            x = engine::math::FloatFromBits(bx | ((signs & 2u) << 30));
                d.Add(engine::math::Atan2(y, x));
            }
    std::printf("%-6s %8ld %016llx\n", "atan2", d.count, static_cast<unsigned long long>(d.hash));
    return 0;
}
