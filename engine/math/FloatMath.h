#pragma once
// The engine's own float trigonometry: the same bits on every platform.
//
// The C library's sinf, cosf, tanf, asinf, acosf, atanf and atan2f differ in
// their last bits between platforms (the native C library and the browser
// runtime each round their own way), and one flipped bit in a rotation is
// enough to change how a body tumbles down a course. Every use in the
// simulation path (engine, frameworks, game, and Bullet inside the engine)
// goes through these functions instead; a test keeps new code from slipping
// back to std::sin and friends.
//
// How they stay identical everywhere: only IEEE-754 basic operations in
// double precision (+, -, *, /, sqrt, all correctly rounded by definition),
// evaluated in a fixed order, with floating-point contraction off, no lookup
// of the current rounding mode, no builtins the compiler may fold or fuse.
// Accuracy: the double result is within about 1e-15 relative of the exact
// value before the final rounding to float, so results are within 0.5 ulp
// plus a hair of the exact value, i.e. nearly always the correctly rounded
// float and never more than one ulp from it.
//
// Special values follow C's Annex F: signed zeros are kept (Sin(-0) = -0),
// NaN in gives NaN out, Sin/Cos/Tan of ±inf and Asin/Acos outside [-1, 1]
// give NaN, Atan(±inf) = ±pi/2, and Atan2 gives the quadrant results for
// zeros and infinities (Atan2(±0, -0) = ±pi, Atan2(±inf, -inf) = ±3pi/4...).
//
// expf, logf, powf and sqrtf are not here: sqrt is exact by IEEE, and the
// others give the same bits on the platforms this game ships on.

#include <cstdint>

namespace engine::math {

/// Sine of an angle in radians. Exact argument reduction for any finite float.
float Sin(float radians);
/// Cosine of an angle in radians.
float Cos(float radians);
/// Tangent of an angle in radians.
float Tan(float radians);
/// Arc sine in radians, in [-pi/2, pi/2]; NaN outside [-1, 1].
float Asin(float x);
/// Arc cosine in radians, in [0, pi]; NaN outside [-1, 1].
float Acos(float x);
/// Arc tangent in radians, in [-pi/2, pi/2].
float Atan(float x);
/// Angle of the point (x, y) from the positive x axis, in [-pi, pi].
float Atan2(float y, float x);

/// The IEEE-754 bits of a float, and the float of some bits (for tests, digests
/// and the reduction code, which all need the exact representation).
std::uint32_t BitsOf(float f);
float FloatFromBits(std::uint32_t bits);

} // namespace engine::math
