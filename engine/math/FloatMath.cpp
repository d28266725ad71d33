#include "engine/math/FloatMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Every expression below is written in the order it must be evaluated; with
// contraction off (the build sets -ffp-contract=off, and clang also honours
// the pragma) no compiler may fuse a multiply and an add into one rounding.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace engine::math {
namespace {

constexpr double PI = 0x1.921fb54442d18p+1;
constexpr double HALF_PI = 0x1.921fb54442d18p+0;
constexpr double QUARTER_PI = 0x1.921fb54442d18p-1;
constexpr double THREE_QUARTER_PI = 0x1.2d97c7f3321d2p+1;
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;

// pi/2 in three parts (Cody and Waite): the first two have 26 significant bits
// or fewer, so k * part is exact in double for every quadrant count k < 2^27,
// and x - k * PIO2_HI is exact too (the operands are within a factor of two).
// Together the parts carry pi/2 to about 105 bits.
constexpr double PIO2_HI = 0x1.921fb5p+0;
constexpr double PIO2_MID = 0x1.110b46p-26;
constexpr double PIO2_LO = 0x1.1a62633145c07p-54;
// Above this the quadrant count needs more bits than the split above allows.
constexpr float CODY_WAITE_LIMIT = 0x1p27f;

// The binary digits of 2/pi, 32 per word, most significant first (the value is
// 0.A2F9836E... in hexadecimal). Reducing the largest float (2^127 * (2 - 2^-23))
// needs the digits down to about 2^-200; ten words give 320.
constexpr uint32_t TWO_OVER_PI_BITS[] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0,
};

// atan(i / 8) for i = 0..8, rounded to double.
constexpr double ATAN_OF_EIGHTHS[] = {
    0.0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
};

bool IsNan(float f) { return (BitsOf(f) & 0x7fffffffu) > 0x7f800000u; }
bool IsInf(float f) { return (BitsOf(f) & 0x7fffffffu) == 0x7f800000u; }
bool IsNegative(float f) { return (BitsOf(f) >> 31) != 0; } // also true for -0 and -NaN
float Abs(float f) { return FloatFromBits(BitsOf(f) & 0x7fffffffu); }
float WithSignOf(float magnitude, float sign) {
    return FloatFromBits((BitsOf(magnitude) & 0x7fffffffu) | (BitsOf(sign) & 0x80000000u));
}
float QuietNan() { return FloatFromBits(0x7fc00000u); }

// sin(r) for |r| <= pi/4 (a little more after rounding), Taylor series to r^15:
// the first dropped term is below 5e-17 of the result.
double SinNearZero(double r) {
    const double r2 = r * r;
    const double p =
        -1.0 / 6.0 +
        r2 * (1.0 / 120.0 +
              r2 * (-1.0 / 5040.0 + r2 * (1.0 / 362880.0 +
                                          r2 * (-1.0 / 39916800.0 + r2 * (1.0 / 6227020800.0 + r2 * (-1.0 / 1307674368000.0))))));
    return r + r * (r2 * p);
}

// cos(r) for |r| <= pi/4, Taylor series to r^16.
double CosNearZero(double r) {
    const double r2 = r * r;
    const double p =
        1.0 / 24.0 +
        r2 * (-1.0 / 720.0 +
              r2 * (1.0 / 40320.0 + r2 * (-1.0 / 3628800.0 + r2 * (1.0 / 479001600.0 + r2 * (-1.0 / 87178291200.0 +
                                                                                             r2 * (1.0 / 20922789888000.0))))));
    return 1.0 + r2 * (-0.5 + r2 * p);
}

struct Reduced {
    double remainder;  // in about [-pi/4, pi/4]
    unsigned quadrant; // the multiple of pi/2 taken off, modulo 4
};

// |x| = remainder + quadrant * pi/2 (mod 2pi), for finite non-negative x.
Reduced Reduce(float x) {
    if (x < CODY_WAITE_LIMIT) {
        const double xd = x;
        const int k = static_cast<int>(xd * TWO_OVER_PI + 0.5);
        const double kd = k;
        const double r = ((xd - kd * PIO2_HI) - kd * PIO2_MID) - kd * PIO2_LO;
        return {r, static_cast<unsigned>(k) & 3u};
    }
    // Payne and Hanek: x = m * 2^s with a 24-bit integer m. In x * 2/pi, the
    // digits of 2/pi of weight 2^-p with p <= s - 2 only add multiples of 4
    // (whole turns), so they are skipped; the next 96 digits give the quadrant
    // and 94 bits of the fraction, far more than the closest approach of
    // a float to a multiple of pi/2 needs.
    const uint32_t bits = BitsOf(x);
    const int s = static_cast<int>((bits >> 23) & 0xffu) - 127 - 23; // >= 4 here
    const uint64_t m = (bits & 0x7fffffu) | 0x800000u;
    const int offset = s - 2; // index of the first digit kept (weight 2^-(s-1)), from 0
    const int word = offset / 32;
    const int shift = offset % 32;
    uint32_t window[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t high = TWO_OVER_PI_BITS[word + i];
        const uint32_t low = TWO_OVER_PI_BITS[word + i + 1];
        window[i] = shift == 0 ? high : (high << shift) | (low >> (32 - shift));
    }
    // m * window is x * 2/pi (mod 4) as a fixed-point number with 94 fraction
    // bits: bits 94 and 95 are the quadrant, anything above is whole turns.
    const uint64_t p0 = m * window[2];
    const uint64_t p1 = m * window[1] + (p0 >> 32);
    const uint64_t p2 = m * window[0] + (p1 >> 32);
    const unsigned quadrant = static_cast<unsigned>(p2 >> 30) & 3u;
    // The fraction's top 64 bits; read as signed, a fraction of a half or more
    // becomes (fraction - 1) and rounds the quadrant up.
    const uint64_t fractionHigh = (p2 << 34) | ((p1 & 0xffffffffu) << 2) | ((p0 & 0xffffffffu) >> 30);
    const uint32_t fractionLow = static_cast<uint32_t>(p0 & 0x3fffffffu);
    const int64_t signedHigh = static_cast<int64_t>(fractionHigh);
    const double fraction = static_cast<double>(signedHigh) * 0x1p-64 + static_cast<double>(fractionLow) * 0x1p-94;
    const unsigned roundedQuadrant = (quadrant + (signedHigh < 0 ? 1u : 0u)) & 3u;
    return {fraction * HALF_PI, roundedQuadrant};
}

// atan(t) for 0 <= t <= 1: atan(t) = atan(c) + atan((t - c) / (1 + t c)) with
// c the nearest eighth, which leaves |u| <= 1/16 for a short odd series.
double AtanUnit(double t) {
    const int i = static_cast<int>(t * 8.0 + 0.5);
    const double c = i * 0.125;
    const double u = (t - c) / (1.0 + t * c);
    const double u2 = u * u;
    const double p =
        -1.0 / 3.0 + u2 * (1.0 / 5.0 + u2 * (-1.0 / 7.0 + u2 * (1.0 / 9.0 + u2 * (-1.0 / 11.0 + u2 * (1.0 / 13.0)))));
    return ATAN_OF_EIGHTHS[i] + (u + u * (u2 * p));
}

// atan(t) for t >= 0, +inf included.
double AtanNonNegative(double t) {
    if (t > 1.0) return HALF_PI - AtanUnit(1.0 / t);
    return AtanUnit(t);
}

} // namespace

float Sin(float radians) {
    if (IsNan(radians) || IsInf(radians)) return QuietNan();
    const Reduced reduced = Reduce(Abs(radians));
    double s;
    switch (reduced.quadrant) {
    case 0: s = SinNearZero(reduced.remainder); break;
    case 1: s = CosNearZero(reduced.remainder); break;
    case 2: s = -SinNearZero(reduced.remainder); break;
    default: s = -CosNearZero(reduced.remainder); break;
    }
    const float result = static_cast<float>(s);
    return IsNegative(radians) ? -result : result;
}

float Cos(float radians) {
    if (IsNan(radians) || IsInf(radians)) return QuietNan();
    const Reduced reduced = Reduce(Abs(radians));
    double c;
    switch (reduced.quadrant) {
    case 0: c = CosNearZero(reduced.remainder); break;
    case 1: c = -SinNearZero(reduced.remainder); break;
    case 2: c = -CosNearZero(reduced.remainder); break;
    default: c = SinNearZero(reduced.remainder); break;
    }
    return static_cast<float>(c);
}

float Tan(float radians) {
    if (IsNan(radians) || IsInf(radians)) return QuietNan();
    const Reduced reduced = Reduce(Abs(radians));
    const double s = SinNearZero(reduced.remainder);
    const double c = CosNearZero(reduced.remainder);
    // An odd quadrant count is a quarter turn further: tan(r + pi/2) = -cos(r) / sin(r).
    const double t = (reduced.quadrant & 1u) ? -c / s : s / c;
    const float result = static_cast<float>(t);
    return IsNegative(radians) ? -result : result;
}

float Atan(float x) {
    if (IsNan(x)) return x;
    const float result = static_cast<float>(AtanNonNegative(Abs(x)));
    return WithSignOf(result, x);
}

float Asin(float x) {
    if (IsNan(x)) return x;
    const double a = Abs(x);
    if (a > 1.0) return QuietNan();
    // asin(a) = atan(a / sqrt(1 - a^2)); (1 - a)(1 + a) keeps its digits near a = 1,
    // where 1 - a*a would cancel.
    const double angle = a == 1.0 ? HALF_PI : AtanNonNegative(a / std::sqrt((1.0 - a) * (1.0 + a)));
    return WithSignOf(static_cast<float>(angle), x);
}

float Acos(float x) {
    if (IsNan(x)) return x;
    const double xd = x;
    if (xd > 1.0 || xd < -1.0) return QuietNan();
    if (xd == -1.0) return static_cast<float>(PI);
    // Half-angle form: acos(x) = 2 atan(sqrt((1 - x) / (1 + x))), accurate at both ends.
    return static_cast<float>(2.0 * AtanNonNegative(std::sqrt((1.0 - xd) / (1.0 + xd))));
}

float Atan2(float y, float x) {
    if (IsNan(x) || IsNan(y)) return QuietNan();
    if (y == 0.0f) return IsNegative(x) ? WithSignOf(static_cast<float>(PI), y) : WithSignOf(0.0f, y);
    if (x == 0.0f) return WithSignOf(static_cast<float>(HALF_PI), y);
    if (IsInf(x)) {
        if (IsInf(y)) return WithSignOf(static_cast<float>(IsNegative(x) ? THREE_QUARTER_PI : QUARTER_PI), y);
        return IsNegative(x) ? WithSignOf(static_cast<float>(PI), y) : WithSignOf(0.0f, y);
    }
    if (IsInf(y)) return WithSignOf(static_cast<float>(HALF_PI), y);
    // Finite non-zero floats: the quotient of their magnitudes neither overflows
    // nor underflows in double.
    const double a = AtanNonNegative(static_cast<double>(Abs(y)) / static_cast<double>(Abs(x)));
    const double angle = IsNegative(x) ? PI - a : a;
    return WithSignOf(static_cast<float>(angle), y);
}

uint32_t BitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FloatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace engine::math
