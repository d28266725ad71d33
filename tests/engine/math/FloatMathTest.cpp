// The engine's float trigonometry against the C library's double functions
// (accurate to well under a float ulp, so they stand in for the exact value)
// over grids that cover every binade, plus the special values.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/FloatMath.h"

namespace {

using engine::math::Acos;
using engine::math::Asin;
using engine::math::Atan;
using engine::math::Atan2;
using engine::math::Cos;
using engine::math::Sin;
using engine::math::Tan;

// The error of `got` in units of the float spacing at the exact value `exact`.
double UlpError(float got, double exact) {
    const double magnitude = std::fabs(exact);
    int exponent = 0;
    std::frexp(magnitude, &exponent); // magnitude = f * 2^exponent, f in [0.5, 1)
    const double ulp = std::ldexp(1.0, std::max(exponent - 24, -149));
    if (magnitude >= 0x1p128) return got == static_cast<float>(exact) ? 0.0 : INFINITY;
    return std::fabs(static_cast<double>(got) - exact) / ulp;
}

struct ErrorSummary {
    double maxUlp = 0;
    float worstInput = 0;
    long count = 0;
    long notCorrectlyRounded = 0;
    long differentFromSystemFloat = 0; // informational: how often the C library's float function differs
};

void Measure(ErrorSummary& summary, float x, float got, double exact, float systemFloat) {
    ++summary.count;
    if (got != systemFloat) ++summary.differentFromSystemFloat;
    if (got != static_cast<float>(exact)) ++summary.notCorrectlyRounded;
    const double error = UlpError(got, exact);
    if (error > summary.maxUlp || std::isnan(error)) {
        summary.maxUlp = error;
        summary.worstInput = x;
    }
}

void Report(const char* name, const ErrorSummary& s) {
    std::printf("%-6s %9ld inputs  max error %.7f ulp (at %a)  not correctly rounded: %ld  differs from the C "
                "library's float function: %ld\n",
                name, s.count, s.maxUlp, s.worstInput, s.notCorrectlyRounded, s.differentFromSystemFloat);
}

// Every finite float with the given bit stride between 0 and `limit`, both signs,
// plus a dense uniform walk over [-span, span].
std::vector<float> Grid(uint32_t limitBits, uint32_t stride, float span, int denseCount) {
    std::vector<float> xs;
    for (uint64_t b = 0; b <= limitBits; b += stride) {
        xs.push_back(engine::math::FloatFromBits(static_cast<uint32_t>(b)));
        xs.push_back(-engine::math::FloatFromBits(static_cast<uint32_t>(b)));
    }
    for (int i = 0; i <= denseCount; ++i) xs.push_back(-span + 2.0f * span * static_cast<float>(i) / denseCount);
    return xs;
}

struct UnaryCase {
    const char* name;
    float (*ours)(float);
    double (*exact)(double);
    float (*systemFloat)(float);
    std::vector<float> inputs;
};

constexpr uint32_t LARGEST_FINITE = 0x7f7fffffu;
constexpr uint32_t ONE = 0x3f800000u;

TEST(FloatMath, StaysWithinOneUlpOfTheExactResultOverEveryBinade) {
    const std::vector<float> wholeRange = Grid(LARGEST_FINITE, 1021, 13.0f, 400000);
    const std::vector<float> unitRange = Grid(ONE, 509, 1.0f, 400000);
    const UnaryCase cases[] = {
        {"sin", Sin, [](double x) { return std::sin(x); }, [](float x) { return std::sin(x); }, wholeRange},
        {"cos", Cos, [](double x) { return std::cos(x); }, [](float x) { return std::cos(x); }, wholeRange},
        {"tan", Tan, [](double x) { return std::tan(x); }, [](float x) { return std::tan(x); }, wholeRange},
        {"asin", Asin, [](double x) { return std::asin(x); }, [](float x) { return std::asin(x); }, unitRange},
        {"acos", Acos, [](double x) { return std::acos(x); }, [](float x) { return std::acos(x); }, unitRange},
        {"atan", Atan, [](double x) { return std::atan(x); }, [](float x) { return std::atan(x); }, wholeRange},
    };
    for (const UnaryCase& c : cases) {
        ErrorSummary summary;
        for (float x : c.inputs) Measure(summary, x, c.ours(x), c.exact(x), c.systemFloat(x));
        Report(c.name, summary);
        EXPECT_LT(summary.maxUlp, 1.0) << c.name << " at " << summary.worstInput;
    }
}

TEST(FloatMath, Atan2StaysWithinOneUlpInEveryQuadrant) {
    // Magnitudes from the smallest subnormal to the largest float, densest near 1.
    std::vector<float> values;
    for (uint32_t b = 1; b <= LARGEST_FINITE; b += 0x7f7fffffu / 700) values.push_back(engine::math::FloatFromBits(b));
    for (int i = 1; i <= 700; ++i) values.push_back(static_cast<float>(i) / 97.0f);
    ErrorSummary summary;
    for (float my : values)
        for (float mx : values)
            for (int signs = 0; signs < 4; ++signs) {
                const float y = (signs & 1) ? -my : my, x = (signs & 2) ? -mx : mx;
                Measure(summary, y, Atan2(y, x), std::atan2(static_cast<double>(y), static_cast<double>(x)), std::atan2(y, x));
            }
    Report("atan2", summary);
    EXPECT_LT(summary.maxUlp, 1.0) << "y = " << summary.worstInput;
}

TEST(FloatMath, ReducesArgumentsNearMultiplesOfHalfPiWithoutLosingDigits) {
    // The floats closest to k * pi/2 leave the smallest remainders: the hardest
    // case for a reduction that drops digits of pi/2.
    ErrorSummary sine, cosine;
    for (int k = 1; k < 200000; ++k) {
        const float nearest = static_cast<float>(k * 1.5707963267948966);
        for (float x : {std::nextafter(nearest, 0.0f), nearest, std::nextafter(nearest, INFINITY)}) {
            Measure(sine, x, Sin(x), std::sin(static_cast<double>(x)), std::sin(x));
            Measure(cosine, x, Cos(x), std::cos(static_cast<double>(x)), std::cos(x));
        }
    }
    // And across the exponents where the exact (bit-by-bit) reduction takes over.
    for (int e = 20; e <= 127; ++e)
        for (int i = 0; i < 2000; ++i) {
            const float x = std::ldexp(1.0f + static_cast<float>(i) / 2000.0f, e);
            Measure(sine, x, Sin(x), std::sin(static_cast<double>(x)), std::sin(x));
            Measure(cosine, x, Cos(x), std::cos(static_cast<double>(x)), std::cos(x));
        }
    EXPECT_LT(sine.maxUlp, 1.0) << sine.worstInput;
    EXPECT_LT(cosine.maxUlp, 1.0) << cosine.worstInput;
}

struct SpecialCase {
    std::string call;
    float got;
    float expected; // compared bit for bit (signed zeros); any NaN matches a NaN
};

TEST(FloatMath, SpecialValuesFollowTheCConventions) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float pi = 3.14159265358979f, halfPi = 1.57079632679490f;
    const SpecialCase cases[] = {
        {"Sin(+0)", Sin(0.0f), 0.0f},
        {"Sin(-0)", Sin(-0.0f), -0.0f},
        {"Sin(+inf)", Sin(inf), nan},
        {"Sin(-inf)", Sin(-inf), nan},
        {"Sin(nan)", Sin(nan), nan},
        {"Sin(smallest subnormal)", Sin(0x1p-149f), 0x1p-149f},
        {"Sin(-smallest normal)", Sin(-0x1p-126f), -0x1p-126f},
        {"Cos(+0)", Cos(0.0f), 1.0f},
        {"Cos(-0)", Cos(-0.0f), 1.0f},
        {"Cos(inf)", Cos(inf), nan},
        {"Cos(nan)", Cos(nan), nan},
        {"Tan(-0)", Tan(-0.0f), -0.0f},
        {"Tan(inf)", Tan(-inf), nan},
        {"Tan(nan)", Tan(nan), nan},
        {"Asin(-0)", Asin(-0.0f), -0.0f},
        {"Asin(1)", Asin(1.0f), halfPi},
        {"Asin(-1)", Asin(-1.0f), -halfPi},
        {"Asin(just above 1)", Asin(0x1.000002p0f), nan},
        {"Asin(-inf)", Asin(-inf), nan},
        {"Asin(nan)", Asin(nan), nan},
        {"Acos(1)", Acos(1.0f), 0.0f},
        {"Acos(-1)", Acos(-1.0f), pi},
        {"Acos(0)", Acos(0.0f), halfPi},
        {"Acos(-0)", Acos(-0.0f), halfPi},
        {"Acos(2)", Acos(2.0f), nan},
        {"Acos(nan)", Acos(nan), nan},
        {"Atan(-0)", Atan(-0.0f), -0.0f},
        {"Atan(+inf)", Atan(inf), halfPi},
        {"Atan(-inf)", Atan(-inf), -halfPi},
        {"Atan(largest)", Atan(0x1.fffffep127f), halfPi},
        {"Atan(nan)", Atan(nan), nan},
        {"Atan2(+0, +0)", Atan2(0.0f, 0.0f), 0.0f},
        {"Atan2(-0, +0)", Atan2(-0.0f, 0.0f), -0.0f},
        {"Atan2(+0, -0)", Atan2(0.0f, -0.0f), pi},
        {"Atan2(-0, -0)", Atan2(-0.0f, -0.0f), -pi},
        {"Atan2(+0, -1)", Atan2(0.0f, -1.0f), pi},
        {"Atan2(-0, 1)", Atan2(-0.0f, 1.0f), -0.0f},
        {"Atan2(1, +0)", Atan2(1.0f, 0.0f), halfPi},
        {"Atan2(-1, -0)", Atan2(-1.0f, -0.0f), -halfPi},
        {"Atan2(1, +inf)", Atan2(1.0f, inf), 0.0f},
        {"Atan2(-1, +inf)", Atan2(-1.0f, inf), -0.0f},
        {"Atan2(1, -inf)", Atan2(1.0f, -inf), pi},
        {"Atan2(-1, -inf)", Atan2(-1.0f, -inf), -pi},
        {"Atan2(+inf, 5)", Atan2(inf, 5.0f), halfPi},
        {"Atan2(-inf, -5)", Atan2(-inf, -5.0f), -halfPi},
        {"Atan2(+inf, +inf)", Atan2(inf, inf), 0.785398163397448f},
        {"Atan2(-inf, +inf)", Atan2(-inf, inf), -0.785398163397448f},
        {"Atan2(+inf, -inf)", Atan2(inf, -inf), 2.35619449019234f},
        {"Atan2(-inf, -inf)", Atan2(-inf, -inf), -2.35619449019234f},
        {"Atan2(nan, 1)", Atan2(nan, 1.0f), nan},
        {"Atan2(1, nan)", Atan2(1.0f, nan), nan},
        {"Atan2(tiny, largest)", Atan2(0x1p-149f, 0x1.fffffep127f), 0.0f},
    };
    for (const SpecialCase& c : cases) {
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.call << " gave " << c.got;
        } else {
            EXPECT_EQ(engine::math::BitsOf(c.got), engine::math::BitsOf(c.expected))
                << c.call << " gave " << c.got << ", expected " << c.expected;
        }
    }
}

TEST(FloatMath, IdentitiesHoldToTheLastBitWhereTheyAreExact) {
    // Odd and even symmetry are built in, not approximate: they must hold for every input.
    for (uint32_t b = 0; b < LARGEST_FINITE; b += 65537) {
        const float x = engine::math::FloatFromBits(b);
        ASSERT_EQ(engine::math::BitsOf(Sin(-x)), engine::math::BitsOf(-Sin(x))) << x;
        ASSERT_EQ(engine::math::BitsOf(Cos(-x)), engine::math::BitsOf(Cos(x))) << x;
        ASSERT_EQ(engine::math::BitsOf(Tan(-x)), engine::math::BitsOf(-Tan(x))) << x;
        ASSERT_EQ(engine::math::BitsOf(Atan(-x)), engine::math::BitsOf(-Atan(x))) << x;
    }
}

} // namespace
